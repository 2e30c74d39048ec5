// Opening a saved document: through the host's panel, the one given at
// start, or in a browser by the file chooser or a drop; the text is read by
// the core (reader.js) and handed to the wizard once the administrator
// agrees to replace the answers.
(function () {
  'use strict';

  const { el } = TLXElements;
  const { couldNotOpen, Refusal } = TLXRefusals;
  // What the wizard lends (attach): answers(), takeOpened(file, read) with
  // the file's name and folder, setStatus(text), runTask(task, failedStatus).
  let wizard = null;

  const OPENABLE_EXTENSIONS = ['.tlxc', '.plist'];
  // A document of usual size is read at once, in the task that got it.
  const READ_AT_ONCE = 256 * 1024;
  // One chooser for every open in a browser.
  let fileInput = null;

  function folderOf(path) {
    if (typeof path !== 'string') return null;
    const slash = path.lastIndexOf('/');
    if (slash < 0) return null;
    return slash === 0 ? '/' : path.slice(0, slash);
  }

  const REPLACE_ANSWERS = 1;

  function agreesToReplace(name) {
    const text = 'Opening ' + name + ' replaces the answers entered so far.';
    const question = {
      text,
      buttons: ['Cancel', 'Replace Answers'],
      defaultButton: REPLACE_ANSWERS,
      cancelButton: 0,
    };
    return TLXSession.ask(question, { text, ok: REPLACE_ANSWERS })
      .then((answer) => answer === REPLACE_ANSWERS);
  }

  // The answers are replaced only once the text has been read and the
  // administrator has agreed, so a refused file or a Cancel changes nothing.
  async function openText(name, text, path) {
    // A document of usual size is read and shown in the task that got it.
    const inTasks = text.length > READ_AT_ONCE;
    const os = wizard.answers().os;
    let read;
    try {
      read = inTasks ? await TLXTasks.inTasks(TLXReader.readingSteps(text, os)) : TLXReader.read(text, os);
    } catch (error) {
      // A refusal gives its reason; a fault of the reader says what failed.
      wizard.setStatus(couldNotOpen(name, TLXHostCalls.reasonOf(error)));
      return;
    }
    if (TLXAnswers.hasEntered(wizard.answers()) && !(await agreesToReplace(name))) return;
    if (inTasks) await TLXTasks.nextTask();
    // The step that shows the new answers is drawn in the task that replaces
    // them: a key typed into the step shown before would change them.
    wizard.takeOpened({ name, folder: folderOf(path) }, read);
  }

  // A host command that answers a document or null: open_config for the file
  // chosen in the host's panel, start_file for one given at start.
  async function openFromHost(core, command) {
    let file;
    try {
      file = await core.invoke(command, {});
    } catch (failure) {
      // The host words its refusals as the page does.
      wizard.setStatus(TLXHostCalls.failureText(failure));
      return;
    }
    if (file) await openText(file.name, file.content, file.path);
  }

  async function openThroughHost(core) {
    if (TLXHostCalls.isPanelUp()) return;
    await TLXHostCalls.withPanel(() => openFromHost(core, 'open_config'));
  }

  function openFailed(reason) {
    return 'Could not open the file: ' + reason + '.';
  }

  // A document given to the program at start, or handed to it later, opens
  // as if chosen with Ctrl+O; no panel is shown for it, so Ctrl+O meanwhile
  // works as ever.
  function openStartFile() {
    const core = TLXHostCalls.hostCore();
    if (core) wizard.runTask(() => openFromHost(core, 'start_file'), openFailed);
  }

  // File.text() would replace invalid bytes silently; the strict decoder
  // refuses them and drops a byte-order mark.
  async function readFileText(file) {
    if (file.size > TLXRefusals.MAX_OPEN_BYTES) throw new Refusal(TLXRefusals.tooLarge(file.size));
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (failure) {
      throw new Refusal('the file could not be read: ' + TLXHostCalls.reasonOf(failure));
    }
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      throw new Refusal(TLXRefusals.notUtf8(bytes));
    }
  }

  async function openFile(file) {
    let text;
    try {
      text = await readFileText(file);
    } catch (failure) {
      if (!(failure instanceof Refusal)) throw failure;
      wizard.setStatus(couldNotOpen(file.name, failure.message));
      return;
    }
    await openText(file.name, text, null);
  }

  function openFileInTask(file) {
    wizard.runTask(() => openFile(file), (reason) => couldNotOpen(file.name, reason));
  }

  function chooseFileInBrowser() {
    if (!fileInput) {
      fileInput = el('input', {
        type: 'file',
        accept: OPENABLE_EXTENSIONS.join(','),
        hidden: '',
        onchange: () => {
          const [file] = fileInput.files;
          // Cleared, so that choosing the same file again is a change too.
          fileInput.value = '';
          if (file) openFileInTask(file);
        },
      });
      document.body.appendChild(fileInput);
    }
    fileInput.click();
  }

  function startOpen() {
    const core = TLXHostCalls.hostCore();
    if (core) wizard.runTask(() => openThroughHost(core), openFailed);
    else chooseFileInBrowser();
  }

  function openButton() {
    return el('button', {
      class: 'nav-btn open-config',
      type: 'button',
      text: 'Open existing config\u2026',
      onclick: startOpen,
    });
  }

  // Ctrl+O (Cmd+O on a Mac keyboard) on every step; the browser's own open
  // dialog would replace the page.
  function onOpenShortcut(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    if ((event.key || '').toLowerCase() !== 'o') return;
    event.preventDefault();
    if (!event.repeat) startOpen();
  }

  function carriesFiles(event) {
    return Boolean(event.dataTransfer) && Array.from(event.dataTransfer.types).includes('Files');
  }

  // A file dropped anywhere is taken here, so the browser never navigates to
  // it; dragged text still lands in the field under it.
  function allowFileDrop(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  }

  function isOpenableName(name) {
    return OPENABLE_EXTENSIONS.some((ext) => name.toLowerCase().endsWith(ext));
  }

  function dropFile(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const files = event.dataTransfer.files;
    if (files.length !== 1) {
      wizard.setStatus('Drop one file at a time.');
      return;
    }
    const [file] = files;
    if (!isOpenableName(file.name)) {
      wizard.setStatus(couldNotOpen(file.name, 'it is not a .tlxc or .plist file'));
      return;
    }
    openFileInTask(file);
  }

  function listen() {
    document.addEventListener('keydown', onOpenShortcut);
    document.addEventListener('dragenter', allowFileDrop);
    document.addEventListener('dragover', allowFileDrop);
    document.addEventListener('drop', dropFile);
  }

  function attach(engine) {
    wizard = engine;
    listen();
  }

  window.TLXOpening = Object.freeze({ attach, startOpen, openStartFile, openButton });
})();
