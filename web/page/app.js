// The page: loads the engine, keeps the settings (program and decimal
// separator), switches the tabs and shows the message boxes.
import { InitOkno } from './okno.js';
import { InitProtokol } from './protokol.js';
import { InitProcvicovani } from './procvicovani.js';
import { InitUcitel } from './ucitel.js';

const kSettingsKey = 'gauss4.nastaveni';

// The decimal separator of a language, as the browser formats numbers in it.
export function LanguageSeparator(language) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    if (part && [...part.value].length === 1) return part.value;
  } catch {
    // an unknown language tag: the full stop
  }
  return '.';
}

function SeparatorLabel(separator) {
  if (separator === ',') return 'čárka „,“';
  if (separator === '.') return 'tečka „.“';
  return `„${separator}“`;
}

function LoadSettings() {
  try {
    return JSON.parse(localStorage.getItem(kSettingsKey)) || {};
  } catch {
    return {};
  }
}

function SaveSettings(settings) {
  try {
    localStorage.setItem(kSettingsKey, JSON.stringify(settings));
  } catch {
    // storage refused (private mode, full): the settings last for this visit
  }
}

class TSettings extends EventTarget {
  constructor() {
    super();
    const saved = LoadSettings();
    this.languageSeparator = LanguageSeparator(navigator.language);
    this.variant = saved.variant === 'ternova' ? 'ternova' : 'kivo-pro';
    this.separator = typeof saved.separator === 'string' && [...saved.separator].length === 1 ? saved.separator : this.languageSeparator;

    const select = document.getElementById('separator');
    const choices = [...new Set([this.languageSeparator, ',', '.', this.separator])];
    for (const s of choices) {
      const option = document.createElement('option');
      option.value = s;
      option.textContent = SeparatorLabel(s) + (s === this.languageSeparator ? ' (podle jazyka prohlížeče)' : '');
      select.append(option);
    }
    select.value = this.separator;
    select.addEventListener('change', () => {
      this.separator = select.value;
      this.Changed();
    });
    for (const radio of document.querySelectorAll('input[name="variant"]')) {
      radio.checked = radio.value === this.variant;
      radio.addEventListener('change', () => {
        if (!radio.checked) return;
        this.variant = radio.value;
        this.Changed();
      });
    }
  }

  Changed() {
    SaveSettings({ variant: this.variant, separator: this.separator });
    this.dispatchEvent(new Event('change'));
  }

  // The options of one engine call.
  Run() {
    return { variant: this.variant, separator: this.separator };
  }

  // The caption of every message: the program file's name before its first
  // full stop, every letter after the first in lower case.
  ApplicationTitle() {
    return this.variant === 'ternova' ? 'Ternova' : 'Kivo_pro';
  }
}

// The message box: the application title as caption, the text as it is, one
// OK button; everything else is inert while it is up.
class TMessages {
  constructor() {
    this.dialog = document.getElementById('message');
    this.queue = Promise.resolve();
  }

  // kind: 'error' (the error box, with the stop icon) or 'information'.
  Show(title, text, kind) {
    this.queue = this.queue.then(
      () =>
        new Promise((resolve) => {
          const d = this.dialog;
          d.querySelector('#message-title').textContent = title;
          d.querySelector('#message-text').textContent = text;
          d.querySelector('.message-icon').textContent = kind === 'error' ? '×' : '';
          d.classList.toggle('error', kind === 'error');
          d.setAttribute('role', kind === 'error' ? 'alertdialog' : 'dialog');
          d.addEventListener('close', () => resolve(), { once: true });
          d.showModal();
          d.querySelector('#message-ok').focus();
        }),
    );
    return this.queue;
  }
}

class TTabs extends EventTarget {
  constructor() {
    super();
    this.tabs = [...document.querySelectorAll('[role="tab"]')];
    for (const tab of this.tabs) {
      tab.addEventListener('click', () => this.Select(tab.getAttribute('aria-controls'), true));
      tab.addEventListener('keydown', (e) => this.Key(e, tab));
    }
    window.addEventListener('hashchange', () => this.FromHash());
  }

  FromHash() {
    const id = decodeURIComponent(location.hash.slice(1));
    if (this.tabs.some((t) => t.getAttribute('aria-controls') === id)) this.Select(id, false);
  }

  Key(event, tab) {
    const i = this.tabs.indexOf(tab);
    let j = -1;
    if (event.key === 'ArrowRight') j = (i + 1) % this.tabs.length;
    else if (event.key === 'ArrowLeft') j = (i + this.tabs.length - 1) % this.tabs.length;
    else if (event.key === 'Home') j = 0;
    else if (event.key === 'End') j = this.tabs.length - 1;
    if (j < 0) return;
    event.preventDefault();
    this.Select(this.tabs[j].getAttribute('aria-controls'), true);
    this.tabs[j].focus();
  }

  Current() {
    const tab = this.tabs.find((t) => t.getAttribute('aria-selected') === 'true');
    return tab.getAttribute('aria-controls');
  }

  Select(id, setHash) {
    for (const tab of this.tabs) {
      const selected = tab.getAttribute('aria-controls') === id;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')).hidden = !selected;
    }
    document.body.dataset.tab = id;
    if (setHash && location.hash !== '#' + id) history.replaceState(null, '', '#' + id);
    this.dispatchEvent(new CustomEvent('select', { detail: id }));
  }
}

async function LoadEngine() {
  const module = await import('./engine/gauss4.mjs');
  return module.default();
}

function RegisterOffline() {
  // The page and the engine are kept by a service worker for use without a
  // network; where it cannot run (a file: address, a private window), the
  // page simply loads from its folder each time.
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  if (new URLSearchParams(location.search).has('bez-offline')) return;
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

async function Main() {
  const status = document.getElementById('engine-status');
  const settings = new TSettings();
  const messages = new TMessages();
  const tabs = new TTabs();
  let engine;
  try {
    engine = await LoadEngine();
  } catch (error) {
    status.textContent = `Výpočetní jádro se nepodařilo načíst: ${error && error.message ? error.message : error}`;
    status.classList.add('failure');
    return;
  }
  status.textContent = '';
  status.hidden = true;
  document.getElementById('engine-version').textContent = `Jádro gauss4 ${engine.version}.`;
  const page = { engine, settings, messages, tabs };
  const okno = InitOkno(page);
  page.okno = okno;
  InitProtokol(page);
  InitProcvicovani(page);
  InitUcitel(page);
  tabs.Select(tabs.Current(), false);
  tabs.FromHash();
  if (tabs.Current() === 'okno') okno.FocusFirst();
  document.documentElement.dataset.ready = 'true';
  performance.mark('gauss-ready');
  document.dispatchEvent(new Event('gauss-ready'));
  RegisterOffline();
}

Main();
