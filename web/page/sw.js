// Keeps the game for offline play: every file of this version goes into one cache when
// the worker installs; requests for them are answered from it. A new version (a new
// worker, because its version line changed) fills its own cache and, once active, deletes
// the old ones, so a page never mixes files of two versions.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'quobble-tennis-' + VERSION;
var FILES = ['./', 'index.html', 'loader.js?v=' + VERSION, 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
             'quobble-tennis.js?v=' + VERSION, 'quobble-tennis.wasm?v=' + VERSION, 'quobble-tennis.data?v=' + VERSION,
             'quobble-tennis-more.data?v=' + VERSION];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('quobble-tennis-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself: the network first (a new version shows at once when online), the
  // cached one offline. Everything versioned: the cache first.
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match('index.html').then(function (hit) { return hit || cache.match('./'); });
      });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) { return hit || fetch(request); });
  }));
});
