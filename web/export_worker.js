// plotwyn export for the page, in a worker of its own for each run, so that a long export
// leaves the editor running and every run starts afresh, as a process does. The page sends
// the folder's files and the words after "export"; the worker answers with the exit status,
// the lines the export printed and the files it wrote or changed.
importScripts('plotwyn_export.js');

onmessage = async ({ data: { files, words } }) => {
  const lines = [];
  const program = await PlotwynExport({ print: (line) => lines.push(line), printErr: (line) => lines.push(line) });
  const { FS } = program;
  FS.mkdir('/plotwyn');
  FS.chdir('/plotwyn');
  const given = new Map(files);
  for (const [name, bytes] of given) FS.writeFile(name, bytes);
  const status = program.callMain(words);
  const same = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
  const written = [];
  for (const name of FS.readdir('.')) {
    if (!FS.isFile(FS.stat(name).mode)) continue;
    const bytes = FS.readFile(name);
    if (!given.has(name) || !same(bytes, given.get(name))) written.push([name, bytes]);
  }
  postMessage({ status, lines, written }, written.map(([, bytes]) => bytes.buffer));
};
