#include "platform/win32/Shortcut.h"

#include <cstring>

#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>

namespace platform {

namespace {

using Microsoft::WRL::ComPtr;

bool namesShortcut(const char* path) {
  const char* extension = std::strrchr(path, '.');
  return extension && _stricmp(extension, ".lnk") == 0;
}

// No window, accept any match, give up after 500 ms.
const DWORD resolveQuietly = SLR_NO_UI | SLR_ANY_MATCH | (500 << 16);

// Left as it is when the system cannot shorten it (a target that is gone, a result too long).
void shortenInPlace(char (&path)[shortcutPathSize]) {
  char shortened[shortcutPathSize];
  DWORD length = GetShortPathNameA(path, shortened, shortcutPathSize);
  if (length > 0 && length < shortcutPathSize) std::memcpy(path, shortened, length + 1);
}

}  // namespace

// The link objects let go of their references on every path out.
bool resolveShortcut(char (&path)[shortcutPathSize]) {
  if (!namesShortcut(path)) return false;
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return false;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file))) return false;
  wchar_t widePath[2 * shortcutPathSize];
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, 2 * shortcutPathSize) == 0) return false;
  if (FAILED(file->Load(widePath, STGM_READ))) return false;
  if (FAILED(link->Resolve(nullptr, resolveQuietly))) return false;
  // GetPath may write into its buffer before failing, and it answers S_FALSE for a target that is no
  // file; either way the caller keeps the shortcut's own path.
  char target[shortcutPathSize];
  if (link->GetPath(target, shortcutPathSize, nullptr, SLGP_SHORTPATH) != S_OK) return false;
  // Wine's link object gives the long path whatever the flag says; the views are promised the
  // short one wherever the plug-in runs.
  shortenInPlace(target);
  size_t length = strnlen(target, shortcutPathSize - 1);
  std::memcpy(path, target, length);
  path[length] = '\0';
  return true;
}

}  // namespace platform
