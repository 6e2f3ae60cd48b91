// The working circuit in the browser's storage (IndexedDB), written after every change so
// that a reloaded or closed tab loses nothing.

export interface WorkingCopy {
  bytes: Uint8Array;
  name: string;
  unsaved: boolean; // changed since it was last opened or saved
  time: number;
}

const DATABASE = 'kelno';
const STORE = 'working';

function open(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact<T>(mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
  const db = await open();
  try {
    return await new Promise<T>((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      const request = work(tx.objectStore(STORE));
      tx.oncomplete = () => resolve(request.result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}

// Each tab keeps its circuit under a key of its own, so that no tab overwrites another's.
export function storeWorkingCopy(key: string, copy: WorkingCopy): Promise<unknown> {
  return transact('readwrite', (store) => store.put(copy, key));
}

export function deleteWorkingCopy(key: string): Promise<unknown> {
  return transact('readwrite', (store) => store.delete(key));
}

// Every tab's circuit, with its key (a copy stored by an earlier version of the page has the
// key "current").
export async function readWorkingCopies(): Promise<{ key: string; copy: WorkingCopy }[]> {
  const db = await open();
  try {
    return await new Promise((resolve, reject) => {
      const found: { key: string; copy: WorkingCopy }[] = [];
      const tx = db.transaction(STORE, 'readonly');
      const request = tx.objectStore(STORE).openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return;
        found.push({ key: String(cursor.key), copy: cursor.value as WorkingCopy });
        cursor.continue();
      };
      tx.oncomplete = () => resolve(found);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}
