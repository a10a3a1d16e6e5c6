// The static server of the browser build's site, on 127.0.0.1 only: `make
// serve` (scripts/serve-web-site) and the browser tests (tests/web/harness.js)
// both serve through it.
//
// As a web server should send the site (README, "On a web server"), which
// `encoded` turns on (the default):
// - a file with a .br or .gz copy beside it is sent as that copy when the
//   browser accepts it (Accept-Encoding; a coding with q=0 is refused),
//   brotli first, with Content-Encoding, and Vary: Accept-Encoding whenever
//   a copy exists;
// - names with a content hash (larnivo.1a2b3c4d5e.wasm) are cached for a year
//   and marked immutable; everything else is revalidated on every visit
//   (no-cache), so a new version is found at once;
// - a compressed copy is not served by its own name.
// Without `encoded` (the tests that do not look at the transfer), every file
// is sent as it is and never stored (no-store).
// Always: only files inside the site, with symbolic links resolved, are
// served; anything else, and a path that does not decode, is 404. GET and
// HEAD only.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.tsv': 'text/tab-separated-values; charset=utf-8',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// A name with a 10-digit content hash before its extension.
export const HASHED = /\.[0-9a-f]{10}\.[A-Za-z0-9]+$/;
const YEAR = 'public, max-age=31536000, immutable';

// The codings an Accept-Encoding header accepts, without those it refuses
// (q=0), in lower case.
export function acceptedCodings(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.split(';').map((s) => s.trim());
    if (!name) continue;
    const q = params.map((p) => /^q\s*=\s*([0-9.]+)$/i.exec(p)).find(Boolean);
    if (q && Number(q[1]) === 0) continue;
    out.add(name.toLowerCase());
  }
  return out;
}

// The file of the site that `urlPath` names, or null when it names nothing
// inside the site. `root` is the site's real path.
async function siteFile(root, urlPath) {
  // The path as sent, without its query; "//x" is a path here, not a host.
  const raw = String(urlPath).split(/[?#]/)[0];
  if (!raw.startsWith('/')) return null;
  let path;
  try {
    path = decodeURIComponent(raw);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  try {
    const file = await realpath(join(root, path));
    if (!file.startsWith(root + sep)) return null;
    if (!(await stat(file)).isFile()) return null;
    return { path, file };
  } catch {
    return null;
  }
}

const exists = (file) => stat(file).then((s) => s.isFile(), () => false);

// A request handler serving the site in `root` (a folder, or a function
// giving the folder now). `answer(path, body, req, res)`, when given, sees
// each request for a file of the site first and returns true when it has
// answered it itself.
export function siteHandler({ root, encoded = true, answer = null }) {
  const rootNow = typeof root === 'function' ? root : () => root;
  return async (req, res) => {
    const notFound = () => {
      if (res.headersSent) return;
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('not found');
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain; charset=utf-8' });
        res.end('only GET and HEAD');
        return;
      }
      const base = await realpath(resolve(rootNow()));
      const found = await siteFile(base, req.url);
      if (!found || (encoded && /\.(br|gz)$/.test(found.file))) return notFound();
      let body = await readFile(found.file);
      if (answer && answer(found.path, body, req, res)) return;
      const headers = {
        'Content-Type': TYPES[extname(found.file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      if (encoded) {
        const codings = acceptedCodings(req.headers['accept-encoding']);
        let varies = false;
        for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
          if (!(await exists(found.file + ext))) continue;
          varies = true;
          if (headers['Content-Encoding'] || !codings.has(coding)) continue;
          body = await readFile(found.file + ext);
          headers['Content-Encoding'] = coding;
        }
        if (varies) headers.Vary = 'Accept-Encoding';
        headers['Cache-Control'] = HASHED.test(found.file) ? YEAR : 'no-cache';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      notFound();
    }
  };
}

// Listens with `handler` on 127.0.0.1 at `port` (0: a free one). Resolves to
// { url, port, server, close }.
export async function listen(handler, port = 0) {
  const server = createServer(handler);
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      ok();
    });
  });
  const actual = server.address().port;
  return {
    url: `http://127.0.0.1:${actual}/`,
    port: actual,
    server,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(() => ok()); }),
  };
}

// The site in `root` as a web server should send it, on 127.0.0.1:`port`.
export function serveSite(root, { port = 0, encoded = true } = {}) {
  return listen(siteHandler({ root, encoded }), port);
}
