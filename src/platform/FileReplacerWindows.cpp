/*
 * Replaces a file through a temporary one in the same folder, moved over the target once its
 * contents are flushed. Create, Write and Commit run in that order, with KeepBackup before Commit
 * while the target is still the old version. The members file and exists tell the destructor what
 * is left to close or delete.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/FilePath.h"
#include "platform/FileReplacer.h"
#include "platform/WideText.h"

namespace {

std::wstring Wide(const std::string& path) {
    return PathFromUtf8(path).wstring();
}

// INVALID_HANDLE_VALUE is -1 as a handle, so the -1 that Write stores in file reads here as no
// open file.
HANDLE Handle(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

FileReplacer::~FileReplacer() {
    if (Handle(file) != INVALID_HANDLE_VALUE) CloseHandle(Handle(file));
    if (exists) DeleteFileW(Wide(temporary).c_str());
}

bool FileReplacer::Fail() {
    // Read first, because the calls below may replace the thread's last error.
    DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    error = text != nullptr ? Utf8FromWide(text) : "error " + std::to_string(code);
    // The system allocated text for FormatMessageW; after a failure it is still null, which
    // LocalFree accepts.
    LocalFree(text);
    while (!error.empty() && (error.back() == '\n' || error.back() == '\r' || error.back() == '.')) error.pop_back();
    return false;
}

bool FileReplacer::Create() {
    // Windows has no mkstemp: a name of this process is tried until one is new.
    DWORD seed = GetCurrentProcessId() * 7919u + GetTickCount();
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        // The mask keeps six hex digits and wraps: after .ffffff the next attempt is .000000.
        std::snprintf(suffix, sizeof suffix, ".%06lx", static_cast<unsigned long>((seed + attempt) & 0xFFFFFF));
        std::string name = target + suffix;
        HANDLE created = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            file = reinterpret_cast<std::intptr_t>(created);
            temporary = name;
            exists = true;
            return true;
        }
        // Only a taken name is worth another attempt; a missing folder or denied access would fail
        // for the next name too.
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return Fail();
}

bool FileReplacer::Write(std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        // WriteFile takes a 32-bit length, so the size is capped at 1 MiB before the cast; 2.5 MiB
        // needs at least three calls.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        if (!WriteFile(Handle(file), text.data(), chunk, &written, nullptr)) return Fail();
        // Nothing written and no error would loop for ever.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Fail();
        }
        text.remove_prefix(written);
    }
    if (!FlushFileBuffers(Handle(file))) return Fail();
    HANDLE closing = Handle(file);
    file = -1;
    return CloseHandle(closing) || Fail();
}

// A hard link keeps the old version whole after the move replaces the name; a file system
// without hard links (FAT on a memory stick) gets a copy.
bool FileReplacer::KeepBackup(const std::string& backup) {
    std::wstring from = Wide(target);
    std::wstring to = Wide(backup);
    if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || Fail();
    }
    if (!DeleteFileW(to.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return Fail();
    // Fail runs only when both the link and the copy fail, and then reports the copy's error.
    return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) || CopyFileW(from.c_str(), to.c_str(), TRUE) || Fail();
}

bool FileReplacer::Commit() {
    if (!MoveFileExW(Wide(temporary).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Fail();
    }
    exists = false;
    return true;
}
