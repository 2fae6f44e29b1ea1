// A whole HTML page of the engine (the protocol, the exercise sheet, the
// answer key, a marking report) shown inside this page: its body and its own
// style in a shadow root, so that neither page's rules reach the other. The
// page's "html" and "body" rules apply to the embedded page's box instead.
function ScopeStyle(css) {
  return css.replace(/(^|[\s,{}])(html|body)(?=\s*[,{])/g, (m, before, name) => `${before}${name === 'html' ? ':host' : '.page'}`);
}

// The @page rules of a style sheet, each with its nested margin boxes, and
// the sheet without them.
export function SplitPageRules(css) {
  const rules = [];
  let rest = '';
  let at = 0;
  for (;;) {
    const start = css.indexOf('@page', at);
    if (start < 0) break;
    const open = css.indexOf('{', start);
    if (open < 0) break;
    let depth = 0;
    let end = open;
    let quote = '';
    for (; end < css.length; ++end) {
      const c = css[end];
      if (quote) {
        if (c === '\\') ++end;
        else if (c === quote) quote = '';
      } else if (c === '"' || c === "'") quote = c;
      else if (c === '{') ++depth;
      else if (c === '}' && --depth === 0) break;
    }
    rest += css.slice(at, start);
    rules.push(css.slice(start, end + 1));
    at = end + 1;
  }
  return { rules, rest: rest + css.slice(at) };
}

export function Embed(container, html) {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const root = container.shadowRoot || container.attachShadow({ mode: 'open' });
  root.replaceChildren();
  // Nothing of this page's text style is inherited into the embedded one
  // (its line height, say, would change where its pages break).
  const reset = document.createElement('style');
  reset.textContent = '.page { all: initial; display: block; }';
  root.append(reset);
  const pageRules = [];
  for (const style of doc.querySelectorAll('style')) {
    const own = document.createElement('style');
    const { rules, rest } = SplitPageRules(style.textContent);
    pageRules.push(...rules);
    own.textContent = ScopeStyle(rest);
    root.append(own);
  }
  // @page belongs to the printing document, which is this page: the
  // embedded page's rules become a named page of this one, which the
  // container's content is printed on (its margins and page numbers).
  const name = `vlozena-${container.id}`;
  let pageStyle = document.getElementById(`${name}-strana`);
  if (!pageStyle) {
    pageStyle = document.createElement('style');
    pageStyle.id = `${name}-strana`;
    document.head.append(pageStyle);
  }
  pageStyle.textContent = pageRules.map((rule) => rule.replace(/^@page\s*/, `@page ${name}`)).join('\n');
  container.style.setProperty('page', pageRules.length ? name : 'auto');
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
