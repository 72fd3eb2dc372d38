// Offline play after the first visit: every file of the game is kept in the page's cache.
// The network comes first, so that a new build is seen at once; without it, the cache.
var CACHE = 'gloamveil-1';
var SHELL = ['./', 'index.html', 'page.js', 'gloamveil.js', 'gloamveil.wasm', 'manifest.webmanifest',
             'icon-192.png', 'icon-512.png', 'packs/shell.js', 'packs/shell.data'];
var LEVELS = [1, 2, 3, 4, 5, 6, 7, 8, 9];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(SHELL).then(function() {
      // The levels' packs after the shell, so that every level plays offline too.
      var packs = [];
      LEVELS.forEach(function(n) { packs.push('packs/level' + n + '.js', 'packs/level' + n + '.data'); });
      return cache.addAll(packs);
    });
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n !== CACHE; }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then(function(response) {
    if (response.ok && new URL(event.request.url).origin === self.location.origin) {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function() {
    // The page's address carries its players in the query: the cached page is the same file.
    return caches.match(event.request, {ignoreSearch: true});
  }));
});
