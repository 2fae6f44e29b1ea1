// Keeps the page and the engine for use without a network. Every file of the
// page is fetched from its folder as usual and a copy kept; when the network
// or the server is gone, the copy is served. Nothing else is fetched: the
// page needs no other host.
const kCache = 'gauss4-web';
const kFiles = [
  './',
  'index.html',
  'style.css',
  'app.js',
  'grid.js',
  'okno.js',
  'embed.js',
  'protokol.js',
  'generator-options.js',
  'workfile.js',
  'procvicovani.js',
  'ucitel.js',
  'engine/gauss4.mjs',
  'engine/gauss4.wasm',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => Promise.all(kFiles.map((f) => cache.add(f).catch(() => undefined))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())),
  );
});
