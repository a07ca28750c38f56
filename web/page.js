// The page's side of the web backend (src/platform/web_backend.cpp), run before the
// program starts: the canvas, the waits, the keyboard and the mouse, the tone, and the
// program's folder in the browser's storage with the buttons that open and download files.
// Everything the program does goes through the Module functions named plotwyn...
(() => {
  const folder = '/plotwyn';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const help = document.getElementById('help');

  // The picture, one canvas pixel per screen pixel; the page's style scales the canvas.
  // Rows is the RGBA of the rows from First on that changed.
  let image = null;
  Module.plotwynFrames = 0;
  Module.plotwynShow = (rows, width, height, first) => {
    if (canvas.width !== width || canvas.height !== height || image === null) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    image.data.set(rows, first * width * 4);
    context.putImageData(image, 0, 0, 0, first, width, rows.length / (width * 4));
    Module.plotwynFrames++;
  };

  // A wait hands the page back its time: a yield (0) only lets the page show and listen, a
  // rest (1) lasts until the next key or mouse event or the time, a delay (2) the whole time.
  let wake = null;
  Module.plotwynIdle = false;
  Module.plotwynReadyAt = 0;
  Module.plotwynWait = (milliseconds, kind) => new Promise((resolve) => {
    if (kind === 0) {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
      return;
    }
    const done = () => {
      clearTimeout(timer);
      wake = null;
      Module.plotwynIdle = false;
      resolve();
    };
    if (kind === 1) wake = done;
    Module.plotwynIdle = true;
    const timer = setTimeout(done, milliseconds);
  });
  const wakeUp = () => { if (wake !== null) wake(); };
  // True when the program waits for input and has taken every event given to it.
  Module.plotwynWaiting = () => Module.plotwynIdle && Module._plotwyn_input_queued() === 0;

  // The tone: a square wave through Web Audio. The audio runs only while it sounds and
  // for two seconds after, so that a silent page costs nothing.
  let audio = null, oscillator = null, suspendTimer = 0;
  Module.plotwynTone = (hertz) => {
    clearTimeout(suspendTimer);
    if (hertz <= 0) {
      if (oscillator !== null) oscillator.stop();
      oscillator = null;
      if (audio !== null) suspendTimer = setTimeout(() => audio.suspend(), 2000);
      return;
    }
    if (audio === null) {
      try { audio = new AudioContext(); } catch (e) { return; }
    }
    if (audio.state === 'suspended') audio.resume();
    if (oscillator === null) {
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      const gain = audio.createGain();
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
    }
    oscillator.frequency.setValueAtTime(hertz, audio.currentTime);
  };
  // A browser lets a page sound only after the user pressed something on it.
  const unlockAudio = () => { if (audio !== null && audio.state === 'suspended' && oscillator !== null) audio.resume(); };

  // The keyboard: every key that gives the program something is held back from the
  // browser (its shortcuts, scrolling, Tab leaving the canvas) while the canvas has focus.
  const withString = (text, use) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try { return use(pointer); } finally { Module._free(pointer); }
  };
  canvas.addEventListener('keydown', (event) => {
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
    const result = withString(event.key, (key) => withString(event.code, (code) =>
      Module._plotwyn_key_down(key, code, modifiers)));
    // Alt alone gives nothing, but some browsers would go to their menu bar after it.
    if ((result & 1) || event.key === 'Alt') event.preventDefault();
    if (result & 2) {
      if (document.fullscreenElement) document.exitFullscreen();
      else canvas.requestFullscreen();
    }
    unlockAudio();
    wakeUp();
  });

  // The mouse, at the picture's pixel under the pointer.
  const Action = { Press: 0, Release: 1, Drag: 2, DoubleClick: 3, WheelUp: 4, WheelDown: 5 };
  const Button = { None: 0, Left: 1, Right: 2 };
  const mouse = (event, action, button) => {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    Module._plotwyn_mouse(action, button, x, y);
    wakeUp();
  };
  const buttonOf = (event) => event.button === 0 ? Button.Left : event.button === 2 ? Button.Right : Button.None;
  canvas.addEventListener('mousedown', (event) => {
    canvas.focus();
    unlockAudio();
    const button = buttonOf(event);
    if (button === Button.None) return;
    event.preventDefault();
    mouse(event, button === Button.Left && event.detail === 2 ? Action.DoubleClick : Action.Press, button);
  });
  canvas.addEventListener('mouseup', (event) => {
    const button = buttonOf(event);
    if (button !== Button.None) mouse(event, Action.Release, button);
  });
  canvas.addEventListener('mousemove', (event) => {
    if (event.buttons & 1) mouse(event, Action.Drag, Button.Left);
  });
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (event.deltaY !== 0) mouse(event, event.deltaY < 0 ? Action.WheelUp : Action.WheelDown, Button.None);
  }, { passive: false });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The program's folder lives in IndexedDB: read at start (the examples the first time),
  // written back as soon as the program waits after it changed something in its files, and
  // when the page goes away.
  let changed = false;
  const fileNames = () => FS.readdir(folder).filter((name) => FS.isFile(FS.stat(folder + '/' + name).mode)).sort();
  // Every change to a file passes through one of these.
  const watchChanges = () => {
    for (const name of ['write', 'rename', 'unlink', 'rmdir', 'mkdir', 'mknod', 'truncate', 'ftruncate', 'symlink', 'chmod', 'utime']) {
      const original = FS[name];
      FS[name] = (...args) => { changed = true; return original(...args); };
    }
  };
  Module.plotwynSaves = 0;
  Module.plotwynOpenFolder = () => new Promise((resolve) => {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, (error) => {
      if (error) console.error('Plotwyn: cannot read the saved files:', error);
      watchChanges();
      if (fileNames().length === 0) {
        for (const name of FS.readdir('/examples'))
          if (FS.isFile(FS.stat('/examples/' + name).mode))
            FS.writeFile(folder + '/' + name, FS.readFile('/examples/' + name));
      }
      FS.chdir(folder);
      listFiles();
      resolve();
    });
  });
  Module.plotwynFolderChanged = () => changed;
  Module.plotwynSaveFolder = () => new Promise((resolve) => {
    changed = false;
    FS.syncfs(false, (error) => {
      if (error) {
        console.error('Plotwyn: cannot keep the files:', error);
        changed = true;
      }
      Module.plotwynSaves++;
      listFiles();
      resolve();
    });
  });
  window.addEventListener('pagehide', () => { if (changed) FS.syncfs(false, () => {}); });
  // With something unsaved the browser asks before the page goes, as the window refuses to
  // close; once the program has ended there is nothing to lose.
  let ended = false;
  window.addEventListener('beforeunload', (event) => {
    if (ended || Module._plotwyn_has_unsaved_changes() === 0) return;
    event.preventDefault();
    event.returnValue = '';
  });
  Module.plotwynReadFile = (name) => FS.readFile(folder + '/' + name);

  // Open: files from the user's disk into the folder, under their own names. Each button's
  // dialog offers its kind of file first; any file chosen is taken.
  const chooser = document.getElementById('open-files');
  for (const button of document.querySelectorAll('[data-accept]')) {
    button.addEventListener('click', () => {
      chooser.accept = button.dataset.accept;
      chooser.click();
    });
  }
  chooser.addEventListener('change', async () => {
    for (const file of chooser.files)
      FS.writeFile(folder + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
    chooser.value = '';
    listFiles();
    wakeUp();
    canvas.focus();
  });

  // Download: any file of the folder, as it is.
  const files = document.getElementById('files');
  function listFiles() {
    const chosen = files.value;
    files.replaceChildren(...fileNames().map((name) => new Option(name, name, false, name === chosen)));
  }
  files.addEventListener('focus', listFiles);
  document.getElementById('download').addEventListener('click', () => {
    if (!files.value) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Module.plotwynReadFile(files.value)], { type: 'application/octet-stream' }));
    link.download = files.value;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    canvas.focus();
  });

  // Export: plotwyn export, in a worker of its own (export_worker.js) on a copy of the
  // folder, with the words that follow "plotwyn export" on the desktop ("quoted words" may
  // hold blanks); the files it writes come back into the folder, ready to download, and its
  // messages show in the line of help.
  const exportWords = document.getElementById('export-words');
  Module.plotwynExports = 0;
  // The line of help holds a message or two; a longer text (--help) shows its first line,
  // and the whole text when the pointer rests on it.
  const exportDone = (lines) => {
    help.textContent = lines.length > 2 ? `${lines[0]} …` : lines.join(' ');
    help.title = lines.join('\n');
    Module.plotwynExports++;
    canvas.focus();
  };
  document.getElementById('export').addEventListener('click', () => {
    const words = Array.from(exportWords.value.matchAll(/"([^"]*)"|(\S+)/g), (m) => m[1] ?? m[2]);
    const worker = new Worker('export_worker.js');
    help.textContent = `plotwyn export ${exportWords.value.trim()} …`;
    worker.onmessage = ({ data: { status, lines, written } }) => {
      worker.terminate();
      for (const [name, bytes] of written) FS.writeFile(folder + '/' + name, bytes);
      listFiles();
      if (written.length > 0) files.value = written[0][0];
      wakeUp();
      const names = written.map(([name]) => name).join(', ');
      if (status !== 0 && lines.length === 0) lines.push(`plotwyn export ended with status ${status}.`);
      if (status === 0 && names) lines.unshift(`Exported ${names}; Download saves it to your disk.`);
      exportDone(lines);
    };
    worker.onerror = (event) => {
      worker.terminate();
      exportDone([`plotwyn export failed: ${event.message}`]);
    };
    const folderFiles = fileNames().map((name) => [name, FS.readFile(folder + '/' + name)]);
    worker.postMessage({ files: folderFiles, words });
  });

  Module.plotwynEnded = () => {
    ended = true;
    help.textContent = 'Plotwyn has ended. Reload the page to start it again.';
  };
  Module.printErr = (text) => console.error(text);
  canvas.focus();
})();
