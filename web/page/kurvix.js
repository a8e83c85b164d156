// The page around the program: the menu, the panels and the plot's canvas. What the program
// decides (the fields it reads, which field is refused, the root reports, the failures and
// every pixel of the frame) comes from its engine, built into kurvix-engine; this script only
// shows and hides panels as the desktop windows are shown and hidden.
"use strict";
(() => {
  const $ = (selector, root = document) => root.querySelector(selector);
  const $$ = (selector, root = document) => Array.from(root.querySelectorAll(selector));

  let engine = null;
  const canvas = $("#Bevel1");
  const context = canvas.getContext("2d", { alpha: false });

  // Texts cross into the engine as Latin-1 bytes, as the desktop fields hand theirs over
  // (a character outside it becomes "?").
  function putInput(text) {
    const pointer = engine._kv_input(text.length);
    const bytes = engine.HEAPU8;
    for (let i = 0; i < text.length; ++i) {
      const code = text.charCodeAt(i);
      bytes[pointer + i] = code < 256 ? code : 63;
    }
  }
  function latin1At(pointer) {
    const bytes = engine.HEAPU8;
    let end = pointer;
    while (bytes[end]) ++end;
    let text = "";
    for (let i = pointer; i < end; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, Math.min(end, i + 8192)));
    return text;
  }
  function utf8At(pointer) {
    const bytes = engine.HEAPU8;
    let end = pointer;
    while (bytes[end]) ++end;
    return new TextDecoder().decode(bytes.slice(pointer, end));
  }

  function fieldsOf(window) {
    const fields = [];
    for (let row = 0; row < engine._kv_field_count(window); ++row) {
      const [name, initial, guarded, label] = utf8At(engine._kv_field(window, row)).split("\n");
      fields.push({ name, initial, guarded: guarded === "1", label });
    }
    return fields;
  }

  // ---- the plot -------------------------------------------------------------------------

  function showFrame() {
    const width = engine._kv_width();
    const height = engine._kv_height();
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (width === 0 || height === 0) return;
    const pointer = engine._kv_rgba();
    const pixels = new Uint8ClampedArray(engine.HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    // For the start-up benchmark (bench/web): when the first frame reached the canvas.
    if (!firstFrame) firstFrame = performance.mark("kurvix-first-frame");
  }
  let firstFrame = null;

  // Runs one call of the program, then does what it asked of the panels, in its order.
  // A scene of the page's check shows no panel: only its lines and its frame count.
  function perform(call, window) {
    call();
    const lines = [];
    const quiet = sceneRunning;
    for (const line of latin1At(engine._kv_events()).split("\n")) {
      if (!line) continue;
      if (line.startsWith("OP ")) {
        lines.push(line.slice(3));
      } else if (line.startsWith("INFO:")) {
        if (!quiet) addInfoLine(line.slice(5));
        lines.push(line);
      } else if (line === "SHOW-INFO" && !quiet) {
        hide(info);
        show(info);
      } else if (line.startsWith("REFUSED ")) {
        const row = Number(line.slice(8));
        const field = entryFields[window][row];
        if (!quiet) field.element.classList.add("refused");
        lines.push("REFUSED " + field.name);
      } else if (line.startsWith("ERROR ")) {
        lines.push(line + ".");
        if (!quiet) errorBox(line.slice(6) + ".");
      }
    }
    showFrame();
    return lines;
  }

  // The frame follows the canvas's size in device pixels; a new size paints everything again
  // around the new centre, without a new report.
  let sceneRunning = false;
  function resizeTo(width, height) {
    if (width === engine._kv_width() && height === engine._kv_height()) return [];
    return perform(() => engine._kv_resize(width, height));
  }
  const observer = new ResizeObserver((entries) => {
    if (sceneRunning) return;
    const entry = entries[entries.length - 1];
    let width, height;
    if (entry.devicePixelContentBoxSize) {
      width = entry.devicePixelContentBoxSize[0].inlineSize;
      height = entry.devicePixelContentBoxSize[0].blockSize;
    } else {
      width = Math.round(entry.contentRect.width * devicePixelRatio);
      height = Math.round(entry.contentRect.height * devicePixelRatio);
    }
    resizeTo(width, height);
  });

  // ---- panels: showing, hiding, stacking, focus ------------------------------------------

  let topmost = 10;
  const lastFocus = new Map();
  const onShow = new Map();

  function activate(panel) {
    for (const other of $$(".panel.active")) other.classList.remove("active");
    panel.classList.add("active");
    panel.style.zIndex = String(++topmost);
  }
  // Showing a hidden panel runs its show handler, raises and activates it; showing a shown one
  // does nothing at all.
  function show(panel) {
    if (!panel.hidden) return;
    if (onShow.has(panel)) onShow.get(panel)();
    panel.hidden = false;
    activate(panel);
    const control = lastFocus.get(panel) || firstInTabOrder(panel);
    if (control) {
      control.focus();
      if (control.select && control.tagName === "INPUT") control.select();
    }
  }
  // Hiding the active panel passes activation to the topmost panel left.
  function hide(panel) {
    if (panel.hidden) return;
    const hadFocus = panel.contains(document.activeElement);
    panel.hidden = true;
    panel.classList.remove("active");
    const next = $$(".panel:not([hidden])").sort((a, b) => b.style.zIndex - a.style.zIndex)[0];
    if (next) {
      next.classList.add("active");
      if (hadFocus) (lastFocus.get(next) || firstInTabOrder(next) || canvas).focus();
    } else if (hadFocus) {
      document.activeElement.blur();
    }
  }
  function firstInTabOrder(panel) {
    return $("input, textarea, button:not(.close)", panel);
  }

  function makePanel(panel, closeBox) {
    if (closeBox) {
      const close = document.createElement("button");
      close.type = "button";
      close.className = "close";
      close.textContent = "×";
      close.setAttribute("aria-label", "Close");
      close.addEventListener("click", () => hide(panel));
      panel.append(close);
    }
    panel.addEventListener("pointerdown", () => activate(panel), true);
    panel.addEventListener("focusin", (event) => {
      activate(panel);
      if (!event.target.classList.contains("close")) lastFocus.set(panel, event.target);
    });
    // The caption moves the panel, with a mouse, a pen or a finger.
    const caption = $(".caption", panel);
    caption.addEventListener("pointerdown", (event) => {
      const startX = event.clientX - panel.offsetLeft;
      const startY = event.clientY - panel.offsetTop;
      caption.setPointerCapture(event.pointerId);
      const move = (e) => {
        panel.style.left = Math.max(0, e.clientX - startX) + "px";
        panel.style.top = Math.max(0, e.clientY - startY) + "px";
      };
      const up = () => {
        caption.removeEventListener("pointermove", move);
        caption.removeEventListener("pointerup", up);
      };
      caption.addEventListener("pointermove", move);
      caption.addEventListener("pointerup", up);
    });
  }

  // ---- the entry panels -----------------------------------------------------------------

  const entries = $$(".panel.entry");
  const entryFields = [];
  function makeEntryPanels() {
    for (const panel of entries) {
      const window = Number(panel.dataset.window);
      const fields = fieldsOf(window);
      for (const element of $$("input", panel)) {
        const field = fields[Number(element.dataset.field)];
        field.element = element;
        element.value = field.initial;
        element.id = panel.id + "-" + field.name;
        element.setAttribute("aria-label", field.label);
        element.autocomplete = "off";
        element.spellcheck = false;
        element.inputMode = "decimal";
        element.addEventListener("input", () => {
          putInput(element.value);
          engine._kv_set_text(window, Number(element.dataset.field));
          // A guarded field is coloured by its own zero check on every change.
          if (field.guarded) {
            const accepted = engine._kv_passes_zero_check() === 1;
            element.classList.toggle("refused", !accepted);
            element.setAttribute("aria-invalid", String(!accepted));
          }
        });
        // Entered by keyboard or by activation, not by a click: the whole text is selected.
        element.addEventListener("keyup", (event) => {
          if (event.key === "Tab") element.select();
        });
      }
      entryFields[window] = fields;
      $(".draw", panel).addEventListener("click", () => perform(() => engine._kv_press_draw(window), window));
      makePanel(panel, true);
    }
  }

  // ---- the info panel, the About box, the error box -------------------------------------

  const info = $("#InfoForm");
  const memo = $("#InfoMemo");
  let infoLineCount = 1; // the box starts with one empty line
  function addInfoLine(line) {
    memo.value += (infoLineCount > 0 ? "\n" : "") + line;
    ++infoLineCount;
    memo.scrollTop = memo.scrollHeight;
  }

  const about = $("#AboutBox");
  let aboutPlaced = false;
  onShow.set(about, () => {
    // Centred at its first showing only; later it keeps where it was.
    if (aboutPlaced) return;
    about.hidden = false;
    about.style.left = Math.max(0, (innerWidth - about.offsetWidth) >> 1) + "px";
    about.style.top = Math.max(0, (innerHeight - about.offsetHeight) >> 1) + "px";
    about.hidden = true;
    aboutPlaced = true;
  });
  $("#OKButton").addEventListener("click", () => hide(about));

  // One box per failure, each after the one before it is closed.
  const errorDialog = $("#ErrorBox");
  const failures = [];
  function errorBox(message) {
    failures.push(message);
    if (!errorDialog.open) nextError();
  }
  function nextError() {
    if (failures.length === 0) return;
    $("#ErrorText").textContent = failures.shift();
    errorDialog.showModal();
    $(".ok", errorDialog).focus();
  }
  $(".ok", errorDialog).addEventListener("click", () => errorDialog.close());
  errorDialog.addEventListener("close", nextError);

  // ---- the menu --------------------------------------------------------------------------

  const panel = (id) => document.getElementById(id);
  const commands = {
    parabel1Click() {
      for (const id of ["Lineform", "FLineForm", "FParabelForm", "Ellipseform", "ParabelForm"]) hide(panel(id));
      show(panel("ParabelForm"));
    },
    Line1Click() {
      for (const id of ["ParabelForm", "Ellipseform", "FParabelForm", "FLineForm", "Lineform"]) hide(panel(id));
      show(panel("Lineform"));
      hide(info);
    },
    Ellipse1Click() {
      for (const id of ["ParabelForm", "Ellipseform", "InfoForm", "FParabelForm", "FLineForm", "Lineform"]) hide(panel(id));
      show(panel("Ellipseform"));
    },
    Parabel2Click() {
      for (const id of ["ParabelForm", "Ellipseform", "FParabelForm", "FLineForm", "Lineform"]) hide(panel(id));
      show(panel("FParabelForm"));
    },
    Line2Click() {
      for (const id of ["ParabelForm", "Ellipseform", "InfoForm", "FParabelForm", "FLineForm", "Lineform"]) hide(panel(id));
      show(panel("FLineForm"));
    },
    Info1Click() {
      hide(info);
      show(info);
    },
    About2Click() {
      show(about);
    },
  };

  function closeMenus() {
    for (const popup of $$(".popup")) popup.hidden = true;
    for (const opener of $$("[aria-haspopup]")) opener.setAttribute("aria-expanded", "false");
  }
  function openMenu(opener, focusFirst) {
    const popup = opener.nextElementSibling;
    // Opening a menu closes the others but the ones it lies in.
    for (const other of $$(".popup")) {
      if (!other.contains(opener)) {
        other.hidden = true;
        other.previousElementSibling.setAttribute("aria-expanded", "false");
      }
    }
    popup.hidden = false;
    opener.setAttribute("aria-expanded", "true");
    if (focusFirst) $(":scope > [role=menuitem], :scope > .menu > [role=menuitem]", popup).focus();
  }
  function itemsOf(popup) {
    return $$(":scope > [role=menuitem], :scope > .menu > [role=menuitem]", popup);
  }
  function makeMenu() {
    for (const opener of $$("[aria-haspopup]")) {
      // A click or a tap opens and closes: nothing depends on hovering.
      opener.addEventListener("click", (event) => {
        event.stopPropagation();
        if (opener.getAttribute("aria-expanded") === "true" && opener.closest("#menubar > .menu") === opener.parentElement) closeMenus();
        else openMenu(opener, event.detail === 0);
      });
    }
    for (const item of $$("[data-command]")) {
      item.addEventListener("click", (event) => {
        event.stopPropagation();
        closeMenus();
        commands[item.dataset.command]();
        // A command that showed nothing leaves the focus where it was before the menu.
        if (item.contains(document.activeElement) || document.activeElement === document.body) {
          const active = $(".panel.active:not([hidden])");
          if (active) (lastFocus.get(active) || firstInTabOrder(active)).focus();
        }
      });
    }
    document.addEventListener("pointerdown", (event) => {
      if (!event.target.closest("#menubar")) closeMenus();
    });
    $("#menubar").addEventListener("keydown", (event) => {
      const item = event.target.closest("[role=menuitem]");
      if (!item) return;
      const popup = item.closest(".popup");
      if (event.key === "Escape") {
        const opener = popup ? popup.previousElementSibling : null;
        if (popup) {
          popup.hidden = true;
          opener.setAttribute("aria-expanded", "false");
          opener.focus();
        }
        event.preventDefault();
      } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        if (!popup) {
          openMenu(item, true);
        } else {
          const items = itemsOf(popup);
          const step = event.key === "ArrowDown" ? 1 : items.length - 1;
          items[(items.indexOf(item) + step) % items.length].focus();
        }
        event.preventDefault();
      } else if (event.key === "ArrowRight" && item.hasAttribute("aria-haspopup") && popup) {
        openMenu(item, true);
        event.preventDefault();
      } else if (event.key === "ArrowLeft" && popup && popup.classList.contains("sub")) {
        popup.hidden = true;
        popup.previousElementSibling.setAttribute("aria-expanded", "false");
        popup.previousElementSibling.focus();
        event.preventDefault();
      }
    });
  }

  // ---- start-up --------------------------------------------------------------------------

  // The main window's show handler: the info panel near the top right corner, the entry panels
  // near the top left one; after that only the user moves them.
  function placePanels() {
    info.hidden = false;
    info.style.top = "10px";
    info.style.left = Math.max(0, document.documentElement.clientWidth - 10 - info.offsetWidth) + "px";
    info.hidden = true;
    for (const id of ["ParabelForm", "Lineform", "FLineForm", "FParabelForm", "Ellipseform"]) {
      panel(id).style.top = "50px";
      panel(id).style.left = "10px";
    }
  }

  // One scene as kurvix-render runs it, on this page's canvas at the given size in device
  // pixels: a fresh program, the window's texts, its "Draw", optionally one repaint. Answers the
  // lines kurvix-render --ops prints, the canvas calls with them. The page's own check uses it.
  function scene(window, texts, width, height, repaint) {
    sceneRunning = true;
    engine._kv_reset();
    texts.forEach((text, row) => {
      putInput(text);
      engine._kv_set_text(window, row);
    });
    engine._kv_resize(width, height);
    engine._kv_events();
    engine._kv_record(1);
    const lines = perform(() => engine._kv_press_draw(window), window);
    if (repaint) {
      lines.push("PAINT");
      lines.push(...perform(() => engine._kv_paint(), window));
    }
    engine._kv_record(0);
    return lines;
  }

  // The engine's WebAssembly, already being compiled from the top of the page (KurvixWasmModule).
  const options = {
    instantiateWasm(imports, receive) {
      globalThis.KurvixWasmModule.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance));
      return {};
    },
  };
  function setUp() {
    makeEntryPanels();
    makePanel(info, true);
    makePanel(about, false);
    makeMenu();
    placePanels();
    observer.observe(canvas, { box: "device-pixel-content-box" });
    globalThis.Kurvix = { scene, commands, resizeTo, ready: true };
    document.documentElement.dataset.ready = "1";
    // The offline copy once the page is up: its worker fetches every file again.
    if ("serviceWorker" in navigator && location.protocol.startsWith("http") && !document.documentElement.dataset.single)
      navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  KurvixEngine(options).then((module) => {
    engine = module;
    // The first frame before anything else, at the size the layout gives; the observer corrects
    // it to the exact device pixels if they differ. The menu and the panels are made once that
    // frame is painted.
    resizeTo(Math.round(canvas.clientWidth * devicePixelRatio),
             Math.round(canvas.clientHeight * devicePixelRatio));
    requestAnimationFrame(() => setTimeout(setUp, 0));
  });
})();
