// "Protokol": the study protocol of the system in the window's input grids,
// as gauss4 --steps --exact --html writes it, shown inside the page.
import { Embed, PrintPart } from './embed.js';

export function InitProtokol(page) {
  const { engine, settings, tabs, okno } = page;
  const view = document.getElementById('protokol-view');
  let shown = null;

  const Render = () => {
    const cells = okno.Cells();
    const run = settings.Run();
    const key = JSON.stringify([cells, run]);
    if (key === shown) return;
    Embed(view, engine.protocolHtml(cells, run));
    shown = key;
  };
  tabs.addEventListener('select', (e) => {
    if (e.detail === 'protokol') Render();
  });
  settings.addEventListener('change', () => {
    if (tabs.Current() === 'protokol') Render();
  });
  document.getElementById('protokol-refresh').addEventListener('click', () => {
    shown = null;
    Render();
  });
  document.getElementById('protokol-print').addEventListener('click', () => {
    Render();
    PrintPart('protokol');
  });
}
