// Per-user file associations and Explorer verbs under HKEY_CURRENT_USER\Software\Classes, and the
// registration of the Explorer context-menu extension. Writes are not checked: a value that cannot be
// written is simply missing afterwards. Callers report the outcome themselves.
#pragma once

#include <QString>
#include <QStringList>

namespace kivrel {

// Whether associations take effect here: they are a Windows feature. Elsewhere the functions below
// only write a stand-in, and the program offers none of them to the user.
bool associationsAvailable();

// Why associationsAvailable() is false, as shown to the user (translated).
QString associationsUnavailableText();

// The 13 archive extensions the program offers to open, lower case, without the dot.
const QStringList& associableExtensions();

// True for one of associableExtensions in any letter case.
bool isAssociableExtension(const QString& ext);

// Writes the ProgID, icon, verbs and OpenWithProgids entry of each extension (without the dot), then
// the verbs for all files and folders, and notifies the shell. setDefault also makes the program the
// extension's default handler, dropping the user's own earlier choice. Extensions that are not
// associable are skipped.
void registerAssociations(const QStringList& exts, bool setDefault);

// Removes what registerAssociations writes for every associable extension, leaving defaults that
// belong to other programs alone, and notifies the shell. The context-menu extension stays.
void unregisterAssociations();

// Runs the system's regsvr32 silently on the extension library; true when it ended with 0. False
// without starting anything when the library is missing.
bool registerShellExtension(bool install);

// Native path of the extension library in the program's folder: the last "kiv-shell-*.dll" by name,
// else "kiv-shell.dll", whether or not it exists.
QString shellExtensionPath();

// True when the extension's context-menu handler for all files is registered.
bool isShellExtensionRegistered();

}  // namespace kivrel
