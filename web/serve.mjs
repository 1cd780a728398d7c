// A small static server for the page on localhost: answers with the brotli copy (.br)
// when the browser accepts it, as a production server would, and with the right types
// for wasm and the manifest. Paths outside the served folders are refused.
//
//   node web/serve.mjs SITE_DIR [--port N] [--mount /prefix=DIR ...]
// Prints "serving http://127.0.0.1:PORT/" once it listens (port 0: any free port).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.script': 'text/plain; charset=utf-8',
};

export function startServer(siteDir, { port = 0, host = '127.0.0.1', mounts = {} } = {}) {
  const roots = [['/', path.resolve(siteDir)], ...Object.entries(mounts).map(([p, d]) => [p.replace(/\/?$/, '/'), path.resolve(d)])]
    .sort((a, b) => b[0].length - a[0].length);
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const [prefix, root] = roots.find(([p]) => pathname.startsWith(p)) || [];
    if (!root) { res.writeHead(404).end(); return; }
    let file = path.resolve(root, '.' + pathname.slice(prefix.length - 1));
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404).end('not found'); return; }
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let send = file;
      if (/\bbr\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.br')) {
        send = file + '.br';
        headers['Content-Encoding'] = 'br';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = fs.statSync(send).size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(send).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const mounts = {};
  let port = 8080, site = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--mount') { const [p, d] = args[++i].split('='); mounts[p] = d; }
    else site = args[i];
  }
  if (!site) { console.error('usage: node web/serve.mjs SITE_DIR [--port N] [--mount /prefix=DIR]'); process.exit(2); }
  const server = await startServer(site, { port, mounts });
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
