#pragma once
// Client of the public company directory (recherche-entreprises): one search
// over HTTPS, its JSON answer turned into establishments, and the functions
// that put the directory's codes into the workshop's words.
#include "platform/rtl/Exception.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// Failures of the directory; not an EZov: the record forms catch it by class
// and let the user type the record by hand.
class ExAnnuaire : public Exception {
public:
    using Exception::Exception;
};

struct TxDirigeantAnnuaire {
    QString Nom;
    QString Prenoms; // comma-separated, as the service sends them
    QString Qualite;
};

struct TxEtablissementAnnuaire {
    QString Siren;
    QString Siret;
    bool EstSiege = false;
    QString RaisonSociale;
    QString Enseigne;
    QString Sigle;
    QString Adresse;
    QString CodePostal;
    QString Ville;
    QString Pays;
    bool Actif = false;
    QString DateFermeture;
    QString NatureJuridique;
    QString Ape;
    QString Tva;
    QVector<TxDirigeantAnnuaire> Dirigeants;
    QString Categorie;
    int32_t AnneeCategorie = 0;
    QString TrancheEffectif;
    int32_t AnneeEffectif = 0;
    QString DateCreation; // year-month-day text
    int32_t NbEtablissements = 0;
    int32_t NbEtablissementsOuverts = 0;
    bool AvecFinances = false;
    int32_t AnneeFinances = 0;
    double ChiffreAffaires = 0;
    double ResultatNet = 0;
    QString DateMiseAJour;

    void Vider();
    QString Resume() const;
};

class TxAnnuaire {
public:
    TxAnnuaire() = delete;

    static constexpr int DelaiConnexionMs = 6000;
    static constexpr int DelaiReponseMs = 10000;
    // Larger answers are refused: a page of results is far smaller.
    static constexpr qsizetype TailleReponseMax = 8 * 1024 * 1024;

    // The service's base address: setting "Adresse" of section "Annuaire".
    // https only, except plain http to this machine (loopback).
    static QString AdresseBase();

    // The number (SIREN or SIRET) wins over the text; the place is a
    // postcode or a department. No request for nothing to seek.
    static QVector<TxEtablissementAnnuaire> Chercher(const QString& texte, const QString& lieu, const QString& numero,
                                                     int taillePage);
    // Empty when there is nothing to seek.
    static QString UrlRecherche(const QString& texte, const QString& lieu, const QString& numero, int taillePage);
    // One GET; the body decoded as UTF-8. Raises ExAnnuaire.
    static QString Interroger(const QString& url, int delaiConnexionMs = DelaiConnexionMs,
                              int delaiReponseMs = DelaiReponseMs);
    // Head office first, then the other matching establishments, company
    // after company. Raises ExAnnuaire for an answer that is not an object.
    static QVector<TxEtablissementAnnuaire> Analyser(const QString& corps);
    static void LireEtablissement(const QJsonObject& objet, TxEtablissementAnnuaire& etablissement);
    static QString AdresseVoie(const QJsonObject& objet, const QString& codePostal, const QString& ville);

    static QString CiviliteDeNature(const QString& nature);
    static QString StatutDeNature(const QString& nature);
    static QString FormeJuridique(const QString& nature);
    static QString LibelleTrancheEffectif(const QString& tranche);
    static QString LibelleCategorie(const QString& categorie);
    static QString NomDirigeant(const TxDirigeantAnnuaire& dirigeant);
};

// The number at the path (LireTexteJson's path syntax): a JSON number, or a
// string read with "." as decimal separator; the default otherwise.
double JsonReel(const QJsonValue& valeur, const QString& chemin, double defaut);

} // namespace zov
