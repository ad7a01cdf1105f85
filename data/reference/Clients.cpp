/*
 * Reads, copies and saves a customer as two halves: the record common to all parties, left to
 * TxTiers, and the customer's extension. The extension lives in TIERS_CLIENT, except its nature,
 * which is a column of TIERS. Saving passes TxTiers a function that writes the extension inside
 * the party's own transaction, so the two halves are stored together or not at all. The overloads
 * taking a TxFicheClient split and join the halves around the same code.
 */
#include "data/reference/Clients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

namespace zov {

namespace {

// Used wherever the nature is blank, both when reading and when saving.
const QString NatureClient = QStringLiteral("CLIENT");

QString Texte(const fb::Champ& c) { return Rogner(c.Texte()); }

} // namespace

void TxExtClient::Vider()
{
    *this = TxExtClient();
    Nature = NatureClient;
}

void TxFicheClient::Vider()
{
    // The sheet inherits from both halves and each has its own Vider, so both are called by name;
    // this one hides them.
    TxFicheTiers::Vider();
    TxExtClient::Vider();
}

// The casts name the base part that each assignment fills; neither half touches the other.
TxFicheClient TxClients::Assembler(const TxFicheTiers& t, const TxExtClient& e)
{
    TxFicheClient c;
    static_cast<TxFicheTiers&>(c) = t;
    static_cast<TxExtClient&>(c) = e;
    return c;
}

// The reverse of Assembler: each assignment copies only the base part of c that matches its
// target.
void TxClients::Separer(const TxFicheClient& c, TxFicheTiers& t, TxExtClient& e)
{
    t = c;
    e = c;
}

void TxClients::Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtClient& ext)
{
    TxTiers::Lire(idTiers, TxTiers::TypeClient, tiers);
    // Cleared before the query, so that a party without a row leaves default values and not those
    // of a customer read earlier into the same object.
    ext.Vider();
    // The LEFT JOIN still returns a party that has no TIERS_CLIENT row, its extension columns then
    // being null. Fields are read below by position, so a column added in the middle of this list
    // shifts every index after it.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.NATURE, C.FAMILLE, C.TYPE_TARIF, C.CATEGORIE_VENTE, C.MODE_REGLEMENT, C.SECTEUR_GEO, "
        "C.ID_DEPOT_DEFAUT, C.ID_REPRESENTANT, C.ID_TRANSPORTEUR, C.ID_CLASSEUR_DEFAUT, C.REMISE, C.ESCOMPTE, "
        "C.REMISE_PIED, C.ESCOMPTE_PIED, C.FRAIS_FACTURATION, C.MONTANT_PORT, C.SEUIL_FRANCO_PORT, "
        "C.ENCOURS_AUTORISE, C.ENCOURS_DEPASSE, C.COMPTE_COMPTABLE, C.COMPTE_ACOMPTE, C.ID_TIERS_PAYEUR, "
        "C.TYPE_TIERS_PAYEUR, C.UNE_FACTURE_PAR_BL, C.UNE_FACTURE_PAR_CDE, C.EXCLURE_RELANCES, C.EXCLURE_MAILING "
        "FROM TIERS T LEFT JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS WHERE T.ID_TIERS = ?"));
    // Binds the id that TxTiers::Lire left in the record, so the common half has to be read first.
    q->Lier(0, tiers.Id);
    if (!q->Ouvrir())
        return;
    const QString nature = Texte(q->Champ(0));
    // The same fallback as in the save, so a blank nature in the table shows as CLIENT.
    ext.Nature = nature.isEmpty() ? NatureClient : nature;
    ext.Famille = Texte(q->Champ(1));
    ext.TypeTarif = Texte(q->Champ(2));
    ext.CategorieVente = Texte(q->Champ(3));
    ext.ModeReglement = Texte(q->Champ(4));
    ext.SecteurGeo = Texte(q->Champ(5));
    ext.IdDepotDefaut = q->Champ(6).Entier();
    ext.IdRepresentant = q->Champ(7).Entier();
    ext.IdTransporteur = q->Champ(8).Entier();
    ext.IdClasseurDefaut = q->Champ(9).Entier();
    ext.Remise = q->Champ(10).Double();
    ext.Escompte = q->Champ(11).Double();
    ext.RemisePied = q->Champ(12).Double();
    ext.EscomptePied = q->Champ(13).Double();
    ext.FraisFacturation = q->Champ(14).Devise();
    ext.MontantPort = q->Champ(15).Devise();
    ext.SeuilFrancoPort = q->Champ(16).Devise();
    ext.EncoursAutorise = q->Champ(17).Devise();
    ext.EncoursDepasse = Texte(q->Champ(18));
    ext.CompteComptable = Texte(q->Champ(19));
    ext.CompteAcompte = Texte(q->Champ(20));
    ext.IdTiersPayeur = q->Champ(21).Entier();
    ext.TypeTiersPayeur = Texte(q->Champ(22));
    ext.UneFactureParBl = q->Champ(23).Booleen(false);
    ext.UneFactureParCde = q->Champ(24).Booleen(false);
    ext.ExclureRelances = q->Champ(25).Booleen(false);
    ext.ExclureMailing = q->Champ(26).Booleen(false);
}

TxFicheClient TxClients::Lire(int32_t idTiers)
{
    TxFicheTiers t;
    TxExtClient e;
    Lire(idTiers, t, e);
    return Assembler(t, e);
}

TxFicheClient TxClients::Nouveau()
{
    // The extension goes through Vider to carry the nature CLIENT before it is joined to the new
    // party.
    TxExtClient e;
    e.Vider();
    return Assembler(TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI")), e);
}

// Starts from a full reading of the source, so discounts, payer, tariff and the other settings of
// the extension carry over to the copy.
TxFicheClient TxClients::Copier(int32_t idTiers)
{
    TxFicheTiers t;
    TxExtClient e;
    Lire(idTiers, t, e);
    TxTiers::PreparerCopie(t, ProchainCode());
    // The accounts belong to the source customer. Left in place, they would make the copy post to
    // the same accounts; blank, they are handled by PreparerComptesTiers when the copy is saved.
    e.CompteComptable.clear();
    e.CompteAcompte.clear();
    return Assembler(t, e);
}

bool TxClients::CodePris(const QString& code, int32_t idExclu) { return TxTiers::CodePris(TxTiers::TypeClient, code, idExclu); }

// Uses the same CLI prefix as Nouveau, so copies and new customers are numbered alike.
QString TxClients::ProchainCode() { return TxTiers::ProchainCode(TxTiers::TypeClient, QStringLiteral("CLI")); }

int32_t TxClients::Enregistrer(TxFicheTiers& tiers, const TxExtClient& ext)
{
    // Lengths are checked on the trimmed texts and before the transaction starts, so a text that
    // is too long is refused by its French field name with nothing begun.
    ExigerLongueur(Rogner(ext.Nature), 20, Traduire("Nature"));
    ExigerLongueur(Rogner(ext.Famille), 20, Traduire("Famille"));
    ExigerLongueur(Rogner(ext.TypeTarif), 20, Traduire("Type de tarif"));
    ExigerLongueur(Rogner(ext.CategorieVente), 20, Traduire("Catégorie de vente"));
    ExigerLongueur(Rogner(ext.ModeReglement), 20, Traduire("Mode de règlement"));
    ExigerLongueur(Rogner(ext.SecteurGeo), 20, Traduire("Secteur géographique"));
    ExigerLongueur(Rogner(ext.EncoursDepasse), 10, Traduire("Encours dépassé"));
    ExigerLongueur(Rogner(ext.TypeTiersPayeur), 20, Traduire("Type de payeur"));

    return TxTiers::EnregistrerEnTransaction(tiers, TxTiers::TypeClient, [&](int32_t id) {
        // The accounts inside the save's transaction, once the party's row
        // holds its code: a code another workstation took at the same
        // instant is refused for what it is, before any account; a refusal
        // here writes nothing either.
        QString compte = ext.CompteComptable;
        // Working copies, because ext is const. These two, and not the fields of ext, are bound to
        // the statement below.
        QString acompte = ext.CompteAcompte;
        PreparerComptesTiers(tiers, false, compte, acompte);
        // Written apart from the rest because NATURE is a column of TIERS, not of TIERS_CLIENT.
        const QString nature = Rogner(ext.Nature);
        Connexion().Executer(QStringLiteral("UPDATE TIERS SET NATURE = ? WHERE ID_TIERS = ?"),
                             {nature.isEmpty() ? NatureClient : nature, id});
        // Creates the row of a party that has none yet and updates it otherwise, matching on the
        // party's id. Parameters are bound by name, so the order of the calls below is free, but
        // the column list and the VALUES list must stay in step. A new column is also to be added
        // to the SELECT of Lire.
        auto q = Connexion().Requete(QStringLiteral(
            "UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, FAMILLE, TYPE_TARIF, CATEGORIE_VENTE, MODE_REGLEMENT, "
            "SECTEUR_GEO, ID_DEPOT_DEFAUT, ID_REPRESENTANT, ID_TRANSPORTEUR, ID_CLASSEUR_DEFAUT, REMISE, ESCOMPTE, "
            "REMISE_PIED, ESCOMPTE_PIED, FRAIS_FACTURATION, MONTANT_PORT, SEUIL_FRANCO_PORT, ENCOURS_AUTORISE, "
            "COMPTE_COMPTABLE, COMPTE_ACOMPTE, ID_TIERS_PAYEUR, TYPE_TIERS_PAYEUR, UNE_FACTURE_PAR_BL, "
            "UNE_FACTURE_PAR_CDE, EXCLURE_RELANCES, EXCLURE_MAILING, ENCOURS_DEPASSE) VALUES (:ID, :FAMILLE, :TARIF, "
            ":CATEGORIE, :REGLEMENT, :SECTEUR, :DEPOT, :REPR, :TRANSP, :CLASSEUR, :REMISE, :ESCOMPTE, :REMISE_PIED, "
            ":ESCOMPTE_PIED, :FRAIS, :PORT, :FRANCO, :ENCOURS, :COMPTE, :ACOMPTE, :PAYEUR, :TYPE_PAYEUR, :PAR_BL, "
            ":PAR_CDE, :SANS_RELANCE, :SANS_MAILING, :DEPASSE) MATCHING (ID_TIERS)"));
        // Codes of reference tables: NULL when blank, an empty code names no row.
        q->Lier(QStringLiteral("ID"), id);
        ParamTexteOuNull(*q, QStringLiteral("FAMILLE"), ext.Famille);
        ParamTexteOuNull(*q, QStringLiteral("TARIF"), ext.TypeTarif);
        ParamTexteOuNull(*q, QStringLiteral("CATEGORIE"), ext.CategorieVente);
        ParamTexteOuNull(*q, QStringLiteral("REGLEMENT"), ext.ModeReglement);
        ParamTexteOuNull(*q, QStringLiteral("SECTEUR"), ext.SecteurGeo);
        q->Lier(QStringLiteral("DEPOT"), IdOuNull(ext.IdDepotDefaut));
        q->Lier(QStringLiteral("REPR"), IdOuNull(ext.IdRepresentant));
        q->Lier(QStringLiteral("TRANSP"), IdOuNull(ext.IdTransporteur));
        q->Lier(QStringLiteral("CLASSEUR"), IdOuNull(ext.IdClasseurDefaut));
        q->Lier(QStringLiteral("REMISE"), ext.Remise);
        q->Lier(QStringLiteral("ESCOMPTE"), ext.Escompte);
        q->Lier(QStringLiteral("REMISE_PIED"), ext.RemisePied);
        q->Lier(QStringLiteral("ESCOMPTE_PIED"), ext.EscomptePied);
        q->Lier(QStringLiteral("FRAIS"), QVariant::fromValue(ext.FraisFacturation));
        q->Lier(QStringLiteral("PORT"), QVariant::fromValue(ext.MontantPort));
        q->Lier(QStringLiteral("FRANCO"), QVariant::fromValue(ext.SeuilFrancoPort));
        q->Lier(QStringLiteral("ENCOURS"), QVariant::fromValue(ext.EncoursAutorise));
        q->Lier(QStringLiteral("COMPTE"), compte);
        q->Lier(QStringLiteral("ACOMPTE"), acompte);
        // The payer's type is stored only with a payer: when the id is 0 both columns become NULL,
        // even if TypeTiersPayeur still holds a text.
        if (ext.IdTiersPayeur > 0) {
            q->Lier(QStringLiteral("PAYEUR"), ext.IdTiersPayeur);
            ParamTexteOuNull(*q, QStringLiteral("TYPE_PAYEUR"), ext.TypeTiersPayeur);
        } else {
            q->Lier(QStringLiteral("PAYEUR"), QVariant());
            q->Lier(QStringLiteral("TYPE_PAYEUR"), QVariant());
        }
        q->Lier(QStringLiteral("PAR_BL"), ext.UneFactureParBl);
        q->Lier(QStringLiteral("PAR_CDE"), ext.UneFactureParCde);
        q->Lier(QStringLiteral("SANS_RELANCE"), ext.ExclureRelances);
        q->Lier(QStringLiteral("SANS_MAILING"), ext.ExclureMailing);
        ParamTexteOuNull(*q, QStringLiteral("DEPASSE"), ext.EncoursDepasse);
        q->Executer();
    });
}

int32_t TxClients::Enregistrer(TxFicheClient& client)
{
    // Works on separate halves and rejoins them after the save, so what the save changed in the
    // party's record reaches the caller. If the save throws, client keeps its content.
    TxFicheTiers t;
    TxExtClient e;
    Separer(client, t, e);
    const int32_t id = Enregistrer(t, e);
    client = Assembler(t, e);
    return id;
}

// A customer named as their own payer is not counted, hence the id bound twice.
int32_t TxClients::NbPayesPar(int32_t idTiers)
{
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_TIERS_PAYEUR = ? AND ID_TIERS <> ?"), {idTiers, idTiers},
        0);
}

// An empty answer means neither check found a reason. The payer check goes first and the first
// reason found is the one returned, so a customer with both learns only of the payer link.
QString TxClients::MotifNonSuppression(int32_t idTiers)
{
    const QString conseil =
        QStringLiteral("\r\n\r\n") + Traduire("Décochez « Fiche active » dans sa fiche pour cesser de le proposer.");
    const int32_t n = NbPayesPar(idTiers);
    if (n > 0)
        return Format(TraduirePluriel(QStringLiteral("%d autre client paie par ce client : il ne peut pas être supprimé."),
                                      QStringLiteral("%d autres clients paient par ce client : il ne peut pas être supprimé."),
                                      n),
                      {n})
            + conseil;
    // Counts the documents that name the customer as buyer or as payer; one that does both counts
    // once.
    const int32_t m = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_TIERS = ? OR ID_TIERS_PAYEUR = ?"), {idTiers, idTiers}, 0);
    if (m > 0)
        return Format(TraduirePluriel(
                          QStringLiteral("%d document porte ce client : il ne se supprime pas, les documents passés le désignent."),
                          QStringLiteral("%d documents portent ce client : il ne se supprime pas, les documents passés le désignent."),
                          m),
                      {m})
            + conseil;
    return {};
}

// Deletes the TIERS row alone; what becomes of rows tied to it is up to the database's own
// constraints. The checks of MotifNonSuppression are not repeated here, so a caller asks for the
// reason first.
void TxClients::Supprimer(int32_t idTiers)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {idTiers}); });
}

} // namespace zov
