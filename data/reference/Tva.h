#pragma once
// VAT codes (TVA): the rate, the two VAT accounts of the accounting
// transfer, the EN 16931 category with its exemption reason, and per
// article type the sale and purchase accounts its articles take by default
// (TVA_COMPTES), with the proposals built from roots and the code. A code's
// key never changes; codes laid by the software are never deleted.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxComptesTva {
    QString TypeArticle;
    QString CompteVente;
    QString CompteAchat;

    bool EstVide() const;
};

struct TxTva {
    QString Code;
    QString Libelle;
    double Taux = 0; // percent: 20 for 20 %
    QString CompteTvaDeductible;
    QString CompteTvaCollectee;
    bool Actif = true;
    bool ParDefaut = false;
    QString CategorieNorme;
    QString CodeExoneration;
    QString MotifExoneration;
    bool Systeme = false; // never written here
    QVector<TxComptesTva> Comptes;
    bool Existant = false;

    void Vider();
    // The entry of the type (ignoring case), else one with empty accounts.
    TxComptesTva ComptesDe(const QString& typeArticle) const;
    // Two empty accounts remove the type's entry.
    void DefinirComptes(const QString& typeArticle, const QString& vente, const QString& achat);
    // Fills the empty accounts, and the per-type accounts that are empty or
    // still the bare roots, with the proposals for this code.
    void CompleterComptes();
};

class TxTvas {
public:
    TxTvas() = delete;

    static TxTva Nouveau();
    // Existant false (and an empty record) for an unknown code.
    static TxTva Lire(const QString& code);
    static bool Existe(const QString& code);
    // Articles that carry the code.
    static int32_t NbUtilisations(const QString& code);
    // Completes and fits the accounts, writes the code and rewrites its
    // per-type accounts in one transaction; the record gets the code and
    // Existant, not the completed accounts. Raises EZov.
    static QString Enregistrer(TxTva& tva);
    // Refuses a code laid by the software.
    static void Supprimer(const QString& code);
    static QString CodeParDefaut();
    // The rate of a code (0 for a blank or unknown one), and the active code
    // of the highest positive rate, the lower code first (false, an empty
    // code and 0 when there is none). Outside a transaction they answer from
    // the copy of the table that the caller's connection keeps, read whole
    // once and dropped by TxCacheConnexionBase::TableModifiee("TVA") (the
    // table's database event, or a write through this holder); inside one
    // they read the table, so what a save writes carries the rates of its
    // transaction.
    static double Taux(const QString& code);
    static bool TauxNormal(QString& code, double& taux);
    static QVector<TxCodeLibelle> CodesExoneration();
    // 0: no reason for the category; 1: imposed (code set); 2: chosen.
    static int32_t ExonerationDeCategorie(const QString& categorie, QString& code);
    static QString ExonerationProposee(const QString& categorie);
    // The company's VAT regime is the small-business exemption.
    static bool SocieteEnFranchise();
    // The code a company under the franchise puts on every sales line: among
    // the codes at 0 % that cite the franchise (VATEX-FR-FRANCHISE, or no
    // VATEX code at all), the active default one, else the shipped FRANCHISE,
    // else the first; empty when the dossier has none.
    static QString CodeFranchise();
    // What changing the company's VAT regime from one to the other changes
    // in its sales documents, to confirm before it is saved; empty when both
    // are, or neither is, the franchise.
    static QString ChangementDeRegime(const QString& avant, const QString& apres);
    // The root followed by the code's letters and digits, right-aligned in
    // the length the dossier gives accounts of that root.
    static QString CompteDepuisRacine(const QString& racine, const QString& codeTva);
    static void RacinesDuType(const QString& typeArticle, QString& racineVente, QString& racineAchat);
    static void ComptesTvaProposes(const QString& codeTva, QString& collectee, QString& deductible);
    static TxComptesTva ComptesProposes(const QString& typeArticle, const QString& codeTva);
    // As stored in TVA_COMPTES; empty accounts when there is no row.
    static TxComptesTva ComptesDe(const QString& codeTva, const QString& typeArticle);

    static constexpr const char* RacineCollectee = "44571";
    static constexpr const char* RacineDeductible = "44566";
};

} // namespace zov
