// The menu bar, the tool bar and the context menu, built from the command tables; they run
// commands and show which are enabled and checked.
import type { KelnoDocument } from '../../src/web/kelno.js';
import { CONTEXT_MENU, MAIN_MENU, TEXTS, TOOL_BAR, TOOL_OF_COMMAND, menuLabel } from './commands.js';
import type { CommandId } from './commands.js';
import { $, separator } from './dom.js';
import { drawIcon, hasIcon } from './icons.js';

export function closeMenus(): void {
  document.querySelectorAll('.menu.open').forEach((m) => m.classList.remove('open'));
  $('context-menu').hidden = true;
}

export interface MenusHost {
  run(command: CommandId): void;
  showPrompt(command: CommandId | null): void; // the command's prompt in the status bar
  refresh(): void;
}

export class Menus {
  private readonly buttons = new Map<CommandId, HTMLButtonElement>();
  private readonly menuItems = new Map<CommandId, HTMLElement>();

  constructor(private readonly doc: KelnoDocument, private readonly host: MenusHost) {
    this.buildMenus();
    this.buildToolBar();
  }

  // Enables the commands and shows the state of the tools and options.
  update(enabled: Partial<Record<CommandId, boolean>>, checked: Partial<Record<CommandId, boolean>>): void {
    for (const [id, element] of [...this.buttons, ...this.menuItems]) {
      const isEnabled = enabled[id] ?? true;
      element.toggleAttribute('disabled', !isEnabled);
      element.setAttribute('aria-disabled', String(!isEnabled));
      if (id in checked || TOOL_OF_COMMAND[id] !== undefined) {
        element.setAttribute('aria-checked', String(!!checked[id]));
        element.classList.toggle('checked', !!checked[id]);
      }
    }
  }

  private buildMenus(): void {
    const bar = $('menubar');
    for (const popup of MAIN_MENU) {
      const holder = document.createElement('div');
      holder.className = 'menu';
      const title = document.createElement('button');
      title.className = 'menu-title';
      title.textContent = menuLabel(popup.title).label;
      title.setAttribute('aria-haspopup', 'true');
      const list = document.createElement('div');
      list.className = 'menu-list';
      list.setAttribute('role', 'menu');
      for (const id of popup.items) {
        list.append(id ? this.menuItem(id, TEXTS[id].menu) : separator());
      }
      title.addEventListener('click', () => {
        const open = holder.classList.contains('open');
        closeMenus();
        if (!open) holder.classList.add('open');
        this.host.refresh();
      });
      title.addEventListener('pointerenter', () => {
        if (document.querySelector('.menu.open') && !holder.classList.contains('open')) {
          closeMenus();
          holder.classList.add('open');
        }
      });
      holder.append(title, list);
      bar.append(holder);
    }
    document.addEventListener('pointerdown', (e) => {
      if (!(e.target as Element).closest('.menu, .context-menu')) closeMenus();
    });
  }

  private menuItem(id: CommandId, text: string, register = true): HTMLElement {
    const { label, key } = menuLabel(text);
    const item = document.createElement('button');
    item.className = 'menu-item';
    item.dataset.command = id;
    item.setAttribute('role', 'menuitem');
    item.innerHTML = '<span class="check"></span><span class="label"></span><span class="key"></span>';
    item.querySelector('.label')!.textContent = label;
    item.querySelector('.key')!.textContent = key;
    item.addEventListener('click', () => this.host.run(id));
    item.addEventListener('pointerenter', () => this.host.showPrompt(id));
    item.addEventListener('pointerleave', () => this.host.showPrompt(null));
    if (register) this.menuItems.set(id, item);
    return item;
  }

  private buildToolBar(): void {
    const bar = $('toolbar');
    for (const id of TOOL_BAR) {
      if (!id) {
        bar.append(Object.assign(document.createElement('span'), { className: 'tool-gap' }));
        continue;
      }
      const button = document.createElement('button');
      button.className = 'tool-button';
      button.dataset.command = id;
      button.title = TEXTS[id].tip;
      button.setAttribute('aria-label', TEXTS[id].tip);
      if (hasIcon(id)) button.append(document.createElement('canvas'));
      button.addEventListener('click', () => this.host.run(id));
      button.addEventListener('pointerenter', () => this.host.showPrompt(id));
      button.addEventListener('pointerleave', () => this.host.showPrompt(null));
      this.buttons.set(id, button);
      bar.append(button);
    }
    this.drawIcons();
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => this.drawIcons(), { once: true });
  }

  // Icons are drawn again for the screen's pixel ratio, whole device pixels per icon pixel.
  private drawIcons(): void {
    const coarse = matchMedia('(pointer: coarse)').matches;
    for (const [id, button] of this.buttons) {
      const canvas = button.querySelector('canvas');
      if (canvas) drawIcon(canvas, id, coarse ? 1.5 : 1, window.devicePixelRatio || 1);
    }
  }

  showContextMenu(clientX: number, clientY: number): void {
    if (this.doc.capturing()) this.doc.captureLost();
    closeMenus();
    const menu = $('context-menu');
    menu.replaceChildren();
    for (const entry of CONTEXT_MENU) {
      menu.append(entry ? this.menuItem(entry[0], entry[1], false) : separator());
    }
    for (const item of menu.querySelectorAll<HTMLElement>('.menu-item')) {
      const id = item.dataset.command as CommandId;
      const off = (id === 'cut' && !this.doc.canCut()) || (id === 'copy' && !this.doc.canCopy());
      item.toggleAttribute('disabled', off);
      item.classList.toggle('checked', TOOL_OF_COMMAND[id] === this.doc.currentTool());
    }
    menu.hidden = false;
    // Centred on the press, and inside the window.
    const width = menu.offsetWidth;
    const height = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(clientX - width / 2, innerWidth - width))}px`;
    menu.style.top = `${Math.max(0, Math.min(clientY, innerHeight - height))}px`;
  }
}
