#pragma once

#include <QString>

// The user defaults every sharing plug-in keeps, each under names of its own,
// and the keychain service of its passwords.
struct WABSHDefaultKeys
{
    // What runs: publishing, browsing (WABSHPeer's status bits).
    QString sharingStatusMask;
    // Set until the first publishing, which asks whether peers may edit.
    QString firstSharing;
    QString allowEditing;
    QString requirePassword;
    // The published name; empty for the default one.
    QString serverSharedName;
    // What is shared: everything, a choice, or nothing.
    QString shareAllIndex;
    // Peer id -> hexadecimal SHA-256 of the certificate its remembered
    // password goes with.
    QString pinnedCertificates;
    QString keychainService;
};
