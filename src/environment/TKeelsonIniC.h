// TKeelsonIniC: the client profile. Finds the client installation through the
// registry value "ClientPath" of key "Software\KVT\Keelson" and reads the client
// profile file "KeelsonC.ini" there (or in the user's own profile folder when
// per-user profiles are on): server addresses and port, code pages, language,
// package folders and the message-centre settings.
//
// "ComputerName" may list several application servers ("a;b"): the first is the
// one to use, the others stand in when it is lost. Section [Daemon] holds what a
// guarded daemon asks for: "ClientToken" (sent with every request), "UseTLS"
// (HTTPS; "1", "Y", "YES" or "TRUE") and "CAFile" (the certificates to trust,
// relative to the client folder unless absolute; empty: the system's).
//
// A plain object that reads everything in its constructor; the caller inspects
// ErrorCode and the fields and frees it. Nothing is written back, and nothing is
// cached between uses, except inside a kv::ProfileReadScope (a form's start),
// where the first read serves the later ones. Missing files and keys read as
// defaults; the only reported failures are ErrorCode "E;000015" (no registry key)
// and "E;000016" (the profile names no server). A profile that cannot be decoded raises kv::EncodingError rather
// than being half read.
#pragma once

#include "environment/TKeelsonIni.h"
#include "platform/automation/Variant.h"

class TKeelsonIniC : public TKeelsonIni {
public:
    TKeelsonIniC();

    QString ClientPath;     // ends in "\"
    // 2 x N: row 0 the server addresses, row 1 their port; Empty until a server is read.
    kv::Variant Servers;
    QString LangType = QStringLiteral("ENG");
    QString CreateGifBeforeSendEF = QStringLiteral("Y");
    QString AutoCheckNewMsg = QStringLiteral("1");
    QString CheckInterval = QStringLiteral("1");
    QString PopupMsg = QStringLiteral("1");
    QString LoginCheck = QStringLiteral("0");
    QString ClientToken;
    bool UseTLS = false;
    QString CAFile;         // POSIX path; empty: the system's trusted certificates

private:
    bool ReadProfile();
    bool ReadServers(const QString& computerNames, int port);
    void ReadDaemonGuards(const kv::IniFile& profile);
};
