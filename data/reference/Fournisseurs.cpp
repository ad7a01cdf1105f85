/*
 * Loads, prepares and saves a supplier as two records, the common party and its purchasing terms.
 * The party side is delegated to TxTiers with the supplier type, while the SQL here deals with the
 * terms in TIERS_FOURNISSEUR. Nouveau and Copier only fill the caller's records; nothing is stored
 * in TIERS_FOURNISSEUR until Enregistrer runs. Saving writes the terms from a callback that
 * receives the party's id, so both parts succeed or fail together.
 */
#include "data/reference/Fournisseurs.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

namespace zov {

namespace {

QString Texte(const fb::Champ& c) { return Rogner(c.Texte()); }

} // namespace

void TxFournisseurs::Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtFournisseur& ext)
{
    // Must come first: the query below is bound to the Id this call leaves in tiers.
    TxTiers::Lire(idTiers, TxTiers::TypeFournisseur, tiers);
    // Reset before the query, so a supplier without a terms row gets the defaults and not the
    // values of a record loaded earlier into the same variable.
    ext.Vider();
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FAMILLE, CATEGORIE_ACHAT, MODE_REGLEMENT, COMPTE_COMPTABLE, COMPTE_ACOMPTE, REFERENCE_CHEZ_LUI, "
        "ID_TIERS_PAYEUR, ID_DEPOT_DEFAUT, MONTANT_PORT, SEUIL_FRANCO_PORT, MONTANT_MINI_CDE, FRAIS_FACTURATION, "
        "ENCOURS_AUTORISE, DELAI_LIVRAISON, REMISE_NEGOCIEE, ESCOMPTE_NEGOCIE FROM TIERS_FOURNISSEUR WHERE ID_TIERS = ?"));
    q->Lier(0, tiers.Id);
    if (!q->Ouvrir())
        return;
    // Columns are read by position, 0 to 15, so a column added to or moved in the SELECT shifts
    // the indexes below.
    ext.Famille = Texte(q->Champ(0));
    ext.CategorieAchat = Texte(q->Champ(1));
    ext.ModeReglement = Texte(q->Champ(2));
    ext.CompteComptable = Texte(q->Champ(3));
    ext.CompteAcompte = Texte(q->Champ(4));
    ext.ReferenceChezLui = Texte(q->Champ(5));
    ext.IdTiersPayeur = q->Champ(6).Entier();
    ext.IdDepotDefaut = q->Champ(7).Entier();
    ext.MontantPort = q->Champ(8).Devise();
    ext.SeuilFrancoPort = q->Champ(9).Devise();
    ext.MontantMiniCde = q->Champ(10).Devise();
    ext.FraisFacturation = q->Champ(11).Devise();
    ext.EncoursAutorise = q->Champ(12).Devise();
    ext.DelaiLivraison = q->Champ(13).Entier();
    ext.RemiseNegociee = q->Champ(14).Double();
    ext.EscompteNegocie = q->Champ(15).Double();
}

void TxFournisseurs::Nouveau(TxFicheTiers& tiers, TxExtFournisseur& ext)
{
    tiers = TxTiers::Nouveau(TxTiers::TypeFournisseur, QStringLiteral("FOU"));
    ext.Vider();
    // Goes from the company with the lowest ID_SOCIETE to its country, then to that country's
    // zone, then to a category of that zone. The fallback is an empty category.
    ext.CategorieAchat = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 C.CODE FROM CATEGORIES_VENTE C WHERE C.ZONE = "
                       "(SELECT P.ZONE FROM PAYS P WHERE P.CODE = (SELECT FIRST 1 S.PAYS FROM SOCIETES S ORDER BY S.ID_SOCIETE))"),
        {}, QString()));
}

void TxFournisseurs::Copier(int32_t idTiers, TxFicheTiers& tiers, TxExtFournisseur& ext)
{
    Lire(idTiers, tiers, ext);
    TxTiers::PreparerCopie(tiers, ProchainCode());
    // The accounts belong to the source supplier. Emptied here, they go blank into
    // PreparerComptesTiers when the copy is saved, so the copy does not carry over the source's
    // accounts.
    ext.CompteComptable.clear();
    ext.CompteAcompte.clear();
}

bool TxFournisseurs::CodePris(const QString& code, int32_t idExclu)
{
    return TxTiers::CodePris(TxTiers::TypeFournisseur, code, idExclu);
}

// Same prefix as in Nouveau, so new and copied suppliers are numbered alike.
QString TxFournisseurs::ProchainCode() { return TxTiers::ProchainCode(TxTiers::TypeFournisseur, QStringLiteral("FOU")); }

int32_t TxFournisseurs::DelaiLivraison(int32_t idTiers)
{
    const int32_t d = Connexion().ScalaireEntier(
        QStringLiteral("SELECT DELAI_LIVRAISON FROM TIERS_FOURNISSEUR WHERE ID_TIERS = ?"), {idTiers}, 0);
    // A stored -3 is returned as 0, so callers can add the delay to a date without moving it
    // backwards.
    return d < 0 ? 0 : d;
}

int32_t TxFournisseurs::NbArticles(int32_t idTiers)
{
    // Counts link rows, not distinct articles: one linked twice to the supplier counts twice.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_TIERS = ?"),
                                      {idTiers}, 0);
}

int32_t TxFournisseurs::Enregistrer(TxFicheTiers& tiers, const TxExtFournisseur& ext)
{
    // Lengths are tested on the trimmed text, so surrounding blanks do not count, and before the
    // transaction call, so before any write.
    ExigerLongueur(Rogner(ext.Famille), 20, Traduire("Famille"));
    ExigerLongueur(Rogner(ext.CategorieAchat), 20, Traduire("Catégorie d'achat"));
    ExigerLongueur(Rogner(ext.ModeReglement), 20, Traduire("Mode de règlement"));
    ExigerLongueur(Rogner(ext.ReferenceChezLui), 40, Traduire("Référence chez le fournisseur"));

    // The callback uses the id it is given and not tiers.Id, as a new supplier has no id before
    // its party row is saved.
    return TxTiers::EnregistrerEnTransaction(tiers, TxTiers::TypeFournisseur, [&](int32_t id) {
        // The accounts once the party's row holds its code (see TxClients).
        QString compte = ext.CompteComptable;
        // Copies, because ext is const: the accounts as prepared go into the row but not back to
        // the caller, who has to call Lire again to see them.
        QString acompte = ext.CompteAcompte;
        PreparerComptesTiers(tiers, true, compte, acompte);
        // One statement serves the first save and later ones, matched on ID_TIERS. An update
        // leaves unlisted columns alone, which is how ID_TIERS_PAYEUR survives. A new field needs
        // its column, its placeholder and its binding.
        auto q = Connexion().Requete(QStringLiteral(
            "UPDATE OR INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, FAMILLE, CATEGORIE_ACHAT, MODE_REGLEMENT, "
            "REFERENCE_CHEZ_LUI, COMPTE_COMPTABLE, COMPTE_ACOMPTE, MONTANT_PORT, SEUIL_FRANCO_PORT, MONTANT_MINI_CDE, "
            "FRAIS_FACTURATION, ENCOURS_AUTORISE, DELAI_LIVRAISON, REMISE_NEGOCIEE, ESCOMPTE_NEGOCIE, ID_DEPOT_DEFAUT) "
            "VALUES (:ID, :FAMILLE, :CATEGORIE, :REGLEMENT, :REFERENCE, :COMPTE, :ACOMPTE, :PORT, :FRANCO, :MINI, "
            ":FRAIS, :ENCOURS, :DELAI, :REMISE, :ESCOMPTE, :DEPOT) MATCHING (ID_TIERS)"));
        // Codes of reference tables: NULL when blank, an empty code names no row.
        q->Lier(QStringLiteral("ID"), id);
        ParamTexteOuNull(*q, QStringLiteral("FAMILLE"), ext.Famille);
        ParamTexteOuNull(*q, QStringLiteral("CATEGORIE"), ext.CategorieAchat);
        ParamTexteOuNull(*q, QStringLiteral("REGLEMENT"), ext.ModeReglement);
        // Free text and not a code of another table, so a blank one is stored as an empty string
        // instead of NULL.
        q->Lier(QStringLiteral("REFERENCE"), Rogner(ext.ReferenceChezLui));
        q->Lier(QStringLiteral("COMPTE"), compte);
        q->Lier(QStringLiteral("ACOMPTE"), acompte);
        q->Lier(QStringLiteral("PORT"), QVariant::fromValue(ext.MontantPort));
        q->Lier(QStringLiteral("FRANCO"), QVariant::fromValue(ext.SeuilFrancoPort));
        q->Lier(QStringLiteral("MINI"), QVariant::fromValue(ext.MontantMiniCde));
        q->Lier(QStringLiteral("FRAIS"), QVariant::fromValue(ext.FraisFacturation));
        q->Lier(QStringLiteral("ENCOURS"), QVariant::fromValue(ext.EncoursAutorise));
        q->Lier(QStringLiteral("DELAI"), ext.DelaiLivraison);
        q->Lier(QStringLiteral("REMISE"), ext.RemiseNegociee);
        q->Lier(QStringLiteral("ESCOMPTE"), ext.EscompteNegocie);
        q->Lier(QStringLiteral("DEPOT"), IdOuNull(ext.IdDepotDefaut));
        q->Executer();
    });
}

void TxFournisseurs::Supprimer(int32_t idTiers) { TxTiers::Supprimer(idTiers); }

} // namespace zov
