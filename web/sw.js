// The service worker: keeps the whole site of one version in one cache, so a
// second visit loads and plays with no network at all.
//
// scripts/package_web_site.py fills in VERSION (a hash of every file) and FILES
// (every file of the site). A new version installs into a cache of its own
// while the old one goes on serving; it takes over only when no page of the
// old one is open, or when a page asks it to (the page's "새 버전" button,
// offered in the menu), and then the old cache is deleted. So a page never
// gets a mix of old and new files.
'use strict';

const VERSION = 'dev';
const FILES = [];
const PREFIX = 'larnivo-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // A name with a content hash is that content wherever it comes from, so
    // the browser's HTTP cache may give it (the page has just downloaded
    // it: not twice over a weak link); the files without a hash are asked
    // of the server again. One missing file fails the whole install, and
    // the old version stays.
    const hashed = /\.[0-9a-f]{10}\.[A-Za-z0-9]+$/;
    await cache.addAll(FILES.map((url) => new Request(url, { cache: hashed.test(url) ? 'default' : 'no-cache' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'activate-new-version') self.skipWaiting();
});

// This version's cache, opened once for the worker's life (again after a
// failure).
let opened = null;
const openCache = () => opened || (opened = caches.open(CACHE).catch((error) => {
  opened = null;
  throw error;
}));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await openCache();
    // A kept file as it is (the licence texts are opened as pages too),
    // by its exact address first: a lookup that ignores the query reads
    // every entry of the cache, which made each file of a second visit
    // some milliseconds later. Any other address of the site opens the
    // game's page.
    let hit = await cache.match(request);
    if (!hit && url.search) hit = await cache.match(request, { ignoreSearch: true });
    if (!hit && request.mode === 'navigate') hit = await cache.match('./');
    return hit || fetch(request);
  })());
});
