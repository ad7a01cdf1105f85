#pragma once
// Installers of the shared update folder: the download (its own thread, or
// the caller's), the digest and signature checks that make a file ready,
// the newest ready installer, and the start of an installer from a private
// copy that is checked again, so that what runs is what was checked. The
// operations are class operations of TxMiseAJour (maintenance/MiseAJour.h).
#include "maintenance/MiseAJour.h"

#include <functional>

namespace zov {

// The download itself, shared by the thread and TelechargerIci: the final
// path or "", the error text in `erreur`. The hook sees each received chunk
// (bytes so far, announced length) and may stop the transfer.
using TxSurRecu = std::function<bool(qint64 recus, qint64 annonces)>;
QString FaireTelechargement(const TxInfoVersion& info, const QString& dossier, QString& erreur,
                            const TxSurRecu& surRecu = {});

// The update's trust anchor: the maker's certificate (PEM file), the name
// it gives, and the announcement's address. They decide what is handed to
// the system's installer as root, so they come from the machine's settings
// only root writes (core/ReglagesSysteme.h), never from the common or the
// per-user configuration, which any member of the group may rewrite.
struct TxAncreMiseAJour {
    QString Adresse;      // empty: the maker's built-in address, or refused
    QString RefusAdresse; // why the address setting is refused, in French
    QString Certificat;   // empty: none set, nothing is ready
    QString Editeur;      // the expected signer's name
    QString Refus;        // why the trust settings are refused, in French
};
TxAncreMiseAJour AncreMiseAJour();
// The announcement's source the machine's settings give (TxMiseAJour::DefinirLectureAdresse).
TxSourceAnnonce SourceAnnonce();

// The bounds of a download in time: a floor of speed over a window, and an
// overall time in proportion to the announced size (a size nobody announced
// counts as TailleSansAnnonce).
struct TxBornesTelechargement {
    qint64 VitesseMin = 1024;
    int FenetreS = 60;
    int DelaiFixeMs = 120000;
    qint64 OctetsParSeconde = 32768;
    qint64 TailleSansAnnonce = qint64(256) << 20;
    // The overall time allowed for `octets` announced (0: none announced).
    int DelaiMs(qint64 octets) const;
};
// Test seam: other bounds; the default ones when not given.
void DefinirBornesTelechargement(const TxBornesTelechargement& bornes = {});

// Test seam: polkit's check without interaction (pkcheck) that tells a rule
// refusing the account from a password refused; empty restores pkcheck.
void DefinirVerificateurAutorisation(const QString& programme);
// Test seam: the authentication agent started when pkexec finds none in the
// session, and its package's name; an empty program restores lxpolkit.
void DefinirAgentAuthentification(const QString& programme, const QString& paquet);

// A SHA-256 digest as announced: 64 hexadecimal digits, any case.
bool EstEmpreinteSha256(const QString& texte);

} // namespace zov
