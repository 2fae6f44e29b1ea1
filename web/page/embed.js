// A whole HTML page of the engine (the protocol, the exercise sheet, the
// answer key, a marking report) shown inside this page: its body and its own
// style in a shadow root, so that neither page's rules reach the other. The
// page's "html" and "body" rules apply to the embedded page's box instead.
function ScopeStyle(css) {
  return css.replace(/(^|[\s,{}])(html|body)(?=\s*[,{])/g, (m, before, name) => `${before}${name === 'html' ? ':host' : '.page'}`);
}

export function Embed(container, html) {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const root = container.shadowRoot || container.attachShadow({ mode: 'open' });
  root.replaceChildren();
  for (const style of doc.querySelectorAll('style')) {
    const own = document.createElement('style');
    // @page belongs to the printing document, which is this page.
    own.textContent = ScopeStyle(style.textContent.replace(/@page\s*\{[^}]*\}/g, ''));
    root.append(own);
  }
  const body = document.createElement('div');
  body.className = 'page';
  body.lang = doc.documentElement.lang || 'cs';
  body.append(...[...doc.body.childNodes].map((n) => document.importNode(n, true)));
  root.append(body);
  return body;
}

// Offers text as a file to save.
export function Download(name, text, type = 'text/plain;charset=utf-8') {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// Prints only the part named (the body's data-print): the others are hidden
// by the print style while the dialog is up.
export function PrintPart(part) {
  document.body.dataset.print = part;
  const done = () => {
    delete document.body.dataset.print;
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
}
