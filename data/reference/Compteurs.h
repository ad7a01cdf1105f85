#pragma once
// Numbering counters of the dossier: one counter per numbered kind, each
// numbering in one series (its prefix) at a time. Numbers are taken inside
// the transaction that saves the numbered row, so a failed save gives its
// number back and a series never has a gap. The counter screens' changes
// (definition, series change, calibration) and the year roll-over of
// year-bearing prefixes live here too; the stored procedures of the schema
// do the writing and keep the counter's journal.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <exception>

namespace zov {

struct TxCompteur {
    QString Code;
    QString Libelle;
    QString Categorie; // upper-cased: "VENTE", "ACHAT" or another
    int32_t Ordre = 0;
    QString Prefixe;   // the current series
    int32_t Longueur = 0;
    bool SequenceContinue = false;
    bool AvecIndice = false;
    DateHeure ModifieLe;
    qint64 Valeur = 0; // last value issued in the current series
    DateHeure DernierLe;
    int32_t NbSeries = 0;
    QString Prochain;
    bool Existant = false;

    void Vider() { *this = TxCompteur(); }
    bool EstDevis() const;
    QString DernierNumero() const;
};

struct TxSerieCompteur {
    QString Prefixe;
    qint64 Valeur = 0;
    DateHeure PremierLe;
    DateHeure DernierLe;
    bool Courante = false;
    bool Enregistree = false;
    bool DejaUtilisee = false; // known from the journal only
    QString Dernier;
    QString Prochain;
};

struct TxLigneJournalCompteur {
    DateHeure Horodatage;
    int32_t IdUtilisateur = 0;
    QString UtilisateurCode;
    QString UtilisateurNom;
    QString AncienPrefixe;
    QString NouveauPrefixe;
    qint64 AncienneValeur = 0;
    qint64 NouvelleValeur = 0;
    QString Motif;

    bool EstChangementDeSerie() const;
};

struct TxGesteCompteur {
    bool Prevu = false;
    QString Prefixe;
    qint64 Valeur = 0;
    QString Motif;
};

// What the counter form hands to TxCompteurs::Enregistrer.
struct TxEnregistrementCompteur {
    QString Code;
    QString PrefixeCharge;
    int32_t Longueur = 0;
    bool AvecIndice = false;
    int32_t LongueurChargee = 0; // <= 0: the form did not load the definition
    bool IndiceCharge = false;
    TxGesteCompteur Serie;
    TxGesteCompteur Calage; // its Prefixe is not read

    QString PrefixeVise() const;
    bool SansGeste() const { return !Serie.Prevu && !Calage.Prevu; }
};

// --- Year roll-over

struct TxAnneeSuivante {
    QString Code;
    QString Libelle;
    QString Categorie;
    int32_t Longueur = 0;
    QString PrefixeActuel;
    QString PrefixePropose;
    qint64 ValeurActuelle = 0;
    qint64 ValeurProposee = 0;
    bool SerieExistante = false;
    QString ProchainPropose;
    bool AVerifier = false; // letters before the year: may not be a year
    bool Echue = false;     // still on the past year
    bool Prevu = false;
    QString PrevuPar;
    DateHeure PrevuLe;
    bool Ecarte = false;
};

struct TxResultatAnneeSuivante {
    QString Code;
    QString Libelle;
    QString PrefixeAvant;
    QString PrefixeApres;
    bool Reussi = false;
    QString Message;
    QString ProchainApres;
};

struct TxChoixRappel {
    QString Code;
    QString Libelle;
    DateHeure Date;
};

enum TxEcartAnnee { eaAucun, eaCompteurEnRetard, eaCompteurEnAvance };

struct TxSituationAnnee {
    TxEcartAnnee Ecart = eaAucun;
    QString Code;
    QString Libelle;
    QString PrefixeActuel;
    int32_t AnneeCompteur = 0;
    int32_t AnneePiece = 0;
    QString ProchainActuel;
    QString PrefixePropose;
    QString ProchainPropose;
    bool Prevu = false;
    QString PrevuPar;
    DateHeure PrevuLe;
};

struct TxDecisionAnnee {
    bool Prevu = false;
    QString PrevuPar;
    DateHeure PrevuLe;
    bool Ecarte = false;
};

struct TxAvisAnnee {
    QString Utilisateur;
    DateHeure Date;
    QString Lignes; // "  label : old → new", separated by CR LF
};

class TxCompteurs {
public:
    TxCompteurs() = delete;

    static constexpr qint64 ValeurMax = 999999999999999999LL; // 10^18 - 1
    static constexpr int32_t LongueurMin = 1;
    static constexpr int32_t LongueurMax = 10;
    static constexpr int32_t LongueurContinueMin = 4;
    static constexpr int32_t PrefixeMax = 6;
    static constexpr int32_t MotifMax = 120;

    // The next number of the counter's current series. Only inside
    // TxConnexion::DansTransaction: the saving transaction owns the number.
    // While another workstation holds the series (its save not yet
    // committed), asks again for a short while, then refuses with
    // MessageSerieOccupee.
    static QString NumeroSuivant(const QString& code);
    static QString MessageSerieOccupee();
    // Test seam: how long NumeroSuivant waits for a held series (ms); a
    // negative value restores the default.
    static void DefinirAttenteNumerotation(int ms);

    static QString FormaterNumero(const QString& prefixe, int32_t longueur, qint64 valeur);
    // The SQL twin of FormaterNumero for value + 1, over three SQL expressions.
    static QString ExpressionProchain(const QString& prefixe, const QString& longueur, const QString& valeur);
    static QString LibelleNumero(qint64 valeur);
    static QString LibelleSerie(const QString& prefixe);

    static QVector<TxCompteur> Lister();
    static TxCompteur Lire(const QString& code);
    static bool Existe(const QString& code);
    static QVector<TxSerieCompteur> Series(const QString& code);
    static QVector<TxLigneJournalCompteur> Journal(const QString& code);

    // Each gives the translated refusal, or empty when the input is fine.
    static QString ControlerLongueur(bool sequenceContinue, int32_t longueur);
    static QString ControlerPrefixe(const QString& prefixe);
    static QString ControlerPrefixe(const QString& prefixe, QString& normalise);
    static QString ControlerMotif(const QString& motif);
    static QString ControlerValeur(const QString& prefixe, qint64 derniere, qint64 nouvelle);

    // VALEUR of the series row; 0 and existe false when there is none.
    static qint64 ValeurSerie(const QString& code, const QString& prefixe, bool& existe);
    static qint64 ValeurSerie(const QString& code, const QString& prefixe);
    static QString MessageSerieChangee(const QString& prefixe);
    // The user message for a failed counter change.
    static QString TraduireErreur(const std::exception& e);

    static void Enregistrer(const TxEnregistrementCompteur& edition);
    static qint64 ChangerSerie(const QString& code, const QString& prefixe, const QString& motif);
    static void Caler(const QString& code, const QString& prefixeAttendu, qint64 valeur, const QString& motif);

    // --- Year roll-over. A date of 0 means today.

    // A prefix ending in exactly 2 or exactly 4 digits.
    static bool AnneeDuPrefixe(const QString& prefixe, QString& radical, int32_t& annee, int32_t& chiffres);
    static bool PrefixeAnneeSuivante(const QString& prefixe, DateHeure date, QString& propose, bool& aVerifier,
                                     bool& echue);
    static QVector<TxAnneeSuivante> AnneeSuivante(DateHeure date = {});
    static QVector<TxAnneeSuivante> AnneeSuivanteAProposer(DateHeure date = {});
    static QVector<TxAnneeSuivante> AnneeSuivanteAConfirmer(DateHeure date = {});
    static QVector<TxResultatAnneeSuivante> AppliquerAnneeSuivante(const QVector<TxAnneeSuivante>& lignes);
    static TxSituationAnnee SituationAnnee(const QString& code, DateHeure datePiece);
    static QString PasserAnnee(const TxSituationAnnee& situation, bool confirmation);
    static TxDecisionAnnee LireAnneePrevue(const QString& code, const QString& prefixeActuel);
    static void MarquerAnneePrevue(const QString& code);
    static void EcarterAnnee(const QString& code, const QString& prefixeActuel);
    static QVector<TxChoixRappel> ChoixRappel(DateHeure date = {});
    static DateHeure DateRappel();
    static void FixerRappel(DateHeure date);
    static bool LireAvisAnnee(TxAvisAnnee& avis);
    static void EffacerAvisAnnee();

    // Today as the roll-over sees it. Test seam: a date other than 0 stands
    // for today until it is set back to 0.
    static DateHeure Aujourdhui();
    static void DefinirAujourdhui(DateHeure date);
};

} // namespace zov
