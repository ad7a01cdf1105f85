#pragma once
// Playing a sample set (a JSON file of the "exemples" folder) into a sample
// dossier already created, flagged and opened with its administrator: every
// row goes through the data unit that owns it, one save at a time, so the
// checks, numbering, journal and sample caps apply as for a user's saves.
#include "core/Exemple.h"
#include "maintenance/LectureJeu.h"
#include "platform/rtl/DateHeure.h"

#include <QJsonObject>
#include <QString>

#include <utility>

namespace zov {

class TxJeuExemple {
public:
    TxJeuExemple() = delete;

    // The folder of the sample sets: "exemples" among the program's files
    // (TxConnexion::DossierFichiers), with a trailing separator. Test seam: another folder; empty restores it.
    static QString DossierJeux();
    static void DefinirDossierJeux(const QString& dossier);
    // Today, without time. Test seam: a fixed day; an empty date restores it.
    static DateHeure Aujourdhui();
    static void DefinirAujourdhui(DateHeure jour);

    // A file of that name when one exists, else "exemples/<jeu>.json";
    // its top object. EZov when missing or not an object.
    static QJsonObject ChargerJeu(const QString& jeu);

    // Loads the set and plays its sections in their fixed order; the rows
    // saved before a refusal stay.
    static void JouerJeu(const QString& jeu, const QString& code, const QString& nom, const TxJournalExemple& journal,
                         const QString& dossier);

    // To the log of the current play, when there is one.
    static void Journaliser(const QString& ligne);
    // Logs the translated line with n when n is above 0.
    static void JournaliserNombre(const QString& modele, int n);

    // The reference table of the current play: "PREFIXE:CODE" to an id.
    static void NoterReference(const QString& prefixe, const QString& code, int32_t id);
    static int32_t Reference(const QString& prefixe, const QString& code, bool requise);
    static void IndexerReferences();

    // The line of a range whose code is the text (trimmed, case aside).
    static int32_t ValeurGamme(int32_t idGamme, const QString& texte);
    // "v1/v2" read in the article's two ranges; (0, 0) for an empty text.
    static std::pair<int32_t, int32_t> ValeursArticle(int32_t idArticle, const QString& texte);
    // That day of the current month, kept between 1 and today's day.
    static DateHeure JourDuMois(int jour);

    static void RetirerExemplesDuModele();
    static void PoserSociete(const QJsonObject& jeu, const QString& code, const QString& nom);
    static void PoserLogo(const QJsonObject& jeu);
    static void PoserPreferences(const QJsonObject& jeu);
    static void PoserParametres(const QJsonObject& jeu);
    static void PoserMoyensPaiement(const QJsonObject& jeu);
};

} // namespace zov
