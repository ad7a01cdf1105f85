#pragma once
// Accounting options of the dossier (dossier preferences whose keys begin
// "COMPTA."), the accounts of customers and suppliers derived from their
// codes, and the length rules every account of the dossier obeys. The same
// class carries the entry-label templates (LibellesEcritures.cpp) and the
// bulk upkeep of accounts (RevueComptes.cpp). No state between calls.
#include "data/reference/LibellesEcritures.h"
#include "data/reference/RevueComptes.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

class TxConnexion;

struct TxOptionsComptables {
    QString ModeTiers = QStringLiteral("FICHE"); // or "AUXILIAIRE"
    QString CollectifClients = QStringLiteral("411000");
    QString CollectifFournisseurs = QStringLiteral("401000");
    QString RacineClients = QStringLiteral("411");
    QString RacineFournisseurs = QStringLiteral("401");
    int32_t Longueur = 11; // 6 to 20
    bool JustifieDroite = false;
    bool AcomptesParTiers = true;
    QString RacineAcompteClients = QStringLiteral("4191");
    QString RacineAcompteFournisseurs = QStringLiteral("4091");
    QString CollectifAcompteClients = QStringLiteral("419100");
    QString CollectifAcompteFournisseurs = QStringLiteral("409100");
    QString JournalVentes = QStringLiteral("VE");
    QString JournalAchats = QStringLiteral("AC");
    QString Cheques = QStringLiteral("DEUX_TEMPS"); // or "PAR_REMISE"
    QString CompteCheques = QStringLiteral("5112");
    QString EcartDebit = QStringLiteral("658000");
    QString EcartCredit = QStringLiteral("758000");
    QString EscompteAccorde = QStringLiteral("665000");
    QString EscompteObtenu = QStringLiteral("765000");
    bool TransfererFournisseurs = true;
    QString PortVentes = QStringLiteral("708500");
    QString FraisVentes = QStringLiteral("708800");
    QString PortAchats = QStringLiteral("624100");
    QString FraisAchats = QStringLiteral("608000");
    QString IngredientsVentes = QStringLiteral("707900");
    QString FormatFichiers = QStringLiteral("FEC"); // or "ECR"
    bool LongueurImposee = false;
    QString DossierEcr;
    QString DossierFec;

    bool Auxiliaire() const;
    bool Ecr() const;
    QString DossierDuFormat() const;
};

class TxComptabilite {
public:
    TxComptabilite() = delete;

    static constexpr int32_t LongueurMin = 6;
    static constexpr int32_t LongueurMax = 20;
    // No account of the system holds more characters.
    static constexpr int32_t LongueurCompteMax = 20;

    // --- Options

    static TxOptionsComptables OptionsParDefaut();
    static TxOptionsComptables Lire();
    // Checks, then writes every key in one transaction (joining the
    // caller's). Raises EZov before writing anything.
    static void Ecrire(const TxOptionsComptables& options);
    static void EcrireDossier(const QString& dossier, bool ecr);

    // --- Length rules

    // The imposed length, 0 when none.
    static int32_t LongueurImposee();
    // The input limit of account fields: the imposed length, else 20.
    static int32_t LongueurMaxi();
    // Trimmed, and completed with "0" on the right when shorter.
    static QString CompleterCompte(const QString& compte, int32_t longueur);
    // Trimmed and completed; raises EZov naming the label when longer.
    static QString ImposerLongueur(int32_t longueur, const QString& compte, const QString& libelle);
    static QString ControlerLongueurCompte(const QString& compte, const QString& libelle);

    // --- Accounts of customers and suppliers

    static QString CompteTiers(const QString& code, bool fournisseur, const TxOptionsComptables& o);
    static QString CompteAcompteTiers(const QString& code, bool fournisseur, const TxOptionsComptables& o);
    // issue: 0 proposed, 1 no usable code, 2 longer than the imposed length.
    static QString ProposerCompteImpose(const QString& code, bool fournisseur, bool acompte,
                                        const TxOptionsComptables& o, int32_t& issue);
    // Empty accounts of a record being created.
    static void ProposerComptesTiers(const QString& code, bool fournisseur, QString& compte, QString& acompte);
    // Empty accounts of an existing record: a proposal that would be too
    // long leaves the account empty.
    static void CompleterComptesTiers(const QString& code, bool fournisseur, QString& compte, QString& acompte);

    // --- Accounts held by one third party each (ComptesDistincts.cpp)

    // Trimmed and upper-cased: two accounts are the same when these agree.
    static QString CleCompte(const QString& compte);
    // The proposal of the code with the code's last characters (the
    // right-justified form), fitted to the imposed length of the options.
    static QString CompteDroite(const QString& code, bool fournisseur, bool acompte, const TxOptionsComptables& o);
    // The proposal when no one holds it, else its right-justified form when
    // free, else empty; pris holds CleCompte of the accounts taken.
    static QString CompteLibre(const QString& propose, const QString& droite, const QSet<QString>& pris);
    // The customer (or supplier) other than idExclu whose account (or
    // deposit account) is this one; 0 when none.
    static int32_t TitulaireCompte(const QString& compte, bool fournisseur, bool acompte, int32_t idExclu);
    // CleCompte of every account (or deposit account) of the customers (or suppliers).
    static QSet<QString> ComptesPris(bool fournisseur, bool acompte);
    // Code and principal billing name.
    static QString DesignerTiers(int32_t idTiers);
    // A proposal that no other third party of the kind holds: the proposal
    // itself, else its right-justified form; when both are held, EZov naming
    // the holder, the field left to the user.
    static QString DistinguerCompte(const QString& code, bool fournisseur, bool acompte, const QString& propose,
                                    int32_t idExclu);
    // Held by the caller's transaction (on cx, the process-wide connection
    // when null) until it ends: the account proposals of customers (or
    // suppliers) are made one save at a time, so that two saves at the same
    // instant never propose one account twice. A save of another workstation
    // holding it is asked again for a few seconds, then EZov.
    static void TenirPropositionsComptes(bool fournisseur, TxConnexion* cx = nullptr);
    // How long TenirPropositionsComptes asks again (tests); below 0: the default.
    static void DefinirAttentePropositions(int ms);

    // --- Routines shared by the options, the labels and the upkeep

    // Long dossier values (up to 1000 characters) read and written
    // directly in PARAMETRES, without the preference cache.
    static QString LireValeurLongue(const QString& cle);
    // An empty value deletes the key.
    static void EcrireValeurLongue(const QString& cle, const QString& valeur);
    static bool LireOuiNon(const QString& texte, bool defaut);
    static QString OuiNon(bool valeur);
    // Upper-cased, accents dropped, only A-Z and 0-9 kept.
    static QString NettoyerCode(const QString& code);
    static QString CompteDepuisCode(const QString& racine, const QString& code, int32_t longueur, bool droite);

    // --- Entry labels (LibellesEcritures.cpp)

    static constexpr int32_t LongueurLibelleMax = 200;

    static TxLibellesEcritures LibellesParDefaut();
    static TxLibellesEcritures LireLibelles();
    // Raises EZov for a template over 200 characters, before writing.
    static void EcrireLibelles(const TxLibellesEcritures& libelles);
    static TxGroupeEcritures GroupeDe(TxSorteEcriture sorte);
    static QVector<TxSorteEcriture> SortesDuGroupe(TxGroupeEcritures groupe);
    static QVector<TxSorteLigne> LignesDuGroupe(TxGroupeEcritures groupe);
    static QVector<TxChampLibelle> ChampsLibelle();
    // "[name]" for each name of the template that is no field.
    static QStringList ChampsInconnus(const QString& modele);
    static QString CleLibelle(TxSorteEcriture sorte);
    static QString CleAjout(TxGroupeEcritures groupe, TxSorteLigne ligne);

    // --- Bulk upkeep (RevueComptes.cpp)

    // More records than this are journalled as one summary row.
    static constexpr int32_t SeuilLotAudit = 50;

    static QVector<TxFicheSansCompte> LireFichesSansCompte(bool acomptes);
    // The records that receive at least one account, proposals filled in.
    static QVector<TxFicheSansCompte> PreparerComptesVides(const TxOptionsComptables& o, TxRattrapageComptes& r);
    // Gives the records without account the rule's, in one transaction (the
    // caller's when one is open). avancement, when given, hears (0, 0) while the
    // records are looked for, then those written so far and their number
    // after each statement (a few dozen records): thousands of customers
    // take seconds, and the caller says them as time passes.
    using TxAvancementComptes = std::function<void(int32_t faites, int32_t nombre)>;
    static TxRattrapageComptes CompleterComptesVides(const TxAvancementComptes& avancement = {});
    // Once per dossier, never on the model database: false when it did not
    // run. The records and the mark in one transaction.
    static bool RattraperComptesUneFois(TxRattrapageComptes& r, const TxAvancementComptes& avancement = {});
    static bool LireRattrapage(TxRattrapageComptes& r);
    static void CompterComptesVides(int32_t& clients, int32_t& fournisseurs);
    static void CompterComptesPartages(int32_t& valeurs, int32_t& fiches);
    static bool RegleComptesChangee(const TxOptionsComptables& a, const TxOptionsComptables& b);
    static QVector<TxRevueCompte> RevueComptes(const TxOptionsComptables& o);
    // Saves the options and the ticked, changed lines in one transaction.
    static int32_t Appliquer(const TxOptionsComptables& o, const QVector<TxRevueCompte>& lignes);
    static QVector<TxCompteHorsLongueur> ComptesHorsLongueur(int32_t longueur);
    // Writes the ticked rows whose proposal changed, in one transaction;
    // a row outside the places ComptesHorsLongueur lists is refused.
    static int32_t MettreALongueur(int32_t longueur, const QVector<TxCompteHorsLongueur>& lignes);
};

} // namespace zov
