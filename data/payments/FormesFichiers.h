#pragma once
// What the payment record files share, written once: the yearly archive
// (FichierArchive.h) and the closures file (FichierTetes.h) begin with the
// program and the file's subject, the article of the tax code and the
// company, and write their values in the same forms. A file's text never
// passes through a translation: its form is what a controller reads, the
// same on every workstation. Nothing here reads the dossier: a file is made
// of values its reader gathered.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>

namespace zov {

// Every line, the last one included, ends with it.
inline const QString FinLigneFichier = QStringLiteral("\r\n");

// "# Zov Rorade 1.6.0 - <sujet>": the first line's opening and the text
// between the version and the subject.
QString DebutPremiereLigne();
QString PremiereLigne(const QString& sujet);
// The subject of a first line written by PremiereLigne; empty for another.
QString SujetPremiereLigne(const QString& ligne);
// "# Code général des impôts, article 286, I, 3° bis : …".
QString LigneLegale();
// The company a file names, as the dossier holds it (SocieteFichiers.h reads it).
struct TxSocieteFichier {
    QString RaisonSociale;
    QString Siret;
};
// "# Société : <raison sociale>, SIRET <siret>".
QString LigneSociete(const TxSocieteFichier& societe);

// Value forms.
QString DateFichier(DateHeure d);       // 31/01/2025, empty for none
QString HorodatageFichier(DateHeure d); // 31/01/2025 18:05:00, empty for none
DateHeure LireDateFichier(const QString& texte);
DateHeure LireHorodatageFichier(const QString& texte);
QString MontantFichier(Monnaie montant); // 1234,50 ; -0,50
Monnaie LireMontantFichier(const QString& texte);
// Line breaks as blanks, trimmed, and between double quotes (theirs
// doubled) when it holds a ";" or a double quote.
QString NettoyerFichier(const QString& valeur);
// A text kept exactly (a fingerprint's rendering): "\" written "\\", CR
// "\r", LF "\n", then quoted as a cleaned value would be.
QString TexteExactFichier(const QString& valeur);
QString LireTexteExactFichier(const QString& champ);
// "janvier 2025", "année 2025".
QString PeriodeFichier(bool annee, DateHeure du);
// SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal digits.
QString EmpreinteFichier(const QByteArray& octets);
QString EmpreinteTexte(const QString& texte);

// The lines of a file's text, their CR LF (or LF) taken off; no last empty line.
QStringList LignesFichier(const QString& texte);
// The fields of one ";" line; a field between double quotes gives back its
// doubled quotes as one.
QStringList ChampsFichier(const QString& ligne);

} // namespace zov
