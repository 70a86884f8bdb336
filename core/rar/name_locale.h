// libarchive turns the names it reads into the C library's multibyte form of the calling thread's
// locale, and its wide form from that; in the "C" locale every name beyond ASCII would be lost. While
// an object lives, the thread (only the thread: the process's locale is left alone) uses UTF-8.
// Nothing to do on Windows, where libarchive converts names to UTF-16 itself.
#pragma once

namespace kiv {

class Utf8NameLocale {
  public:
    Utf8NameLocale();
    ~Utf8NameLocale();
    Utf8NameLocale(const Utf8NameLocale&) = delete;
    Utf8NameLocale& operator=(const Utf8NameLocale&) = delete;

  private:
    void* utf8_ = nullptr;      // the locale made for the thread; null when none could be made
    void* previous_ = nullptr;  // the thread's locale before
};

}  // namespace kiv
