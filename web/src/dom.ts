// Small helpers on the page's document: elements by id, menu separators, downloads, and the
// reasons of failures as the user should read them.

export const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export function separator(): HTMLElement {
  return Object.assign(document.createElement('div'), { className: 'menu-separator' });
}

export function isTextField(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

export function reason(error: unknown): string {
  if (error instanceof DOMException) {
    const known: Record<string, string> = {
      NotAllowedError: '許可されていません',
      NotFoundError: 'ﾌｧｲﾙが見つかりません',
      NotReadableError: 'ﾌｧｲﾙを読めません',
      QuotaExceededError: '空き容量が足りません',
      InvalidStateError: 'ﾌｧｲﾙが変更されています',
    };
    return known[error.name] ?? error.message;
  }
  return error instanceof Error ? error.message : String(error);
}

export function baseName(name: string): string {
  return name.replace(/\.kel$/i, '');
}

export function download(blob: Blob, name: string): void {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}
