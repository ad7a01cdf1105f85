/*
 * Reads, checks and writes third parties (customers and suppliers told apart by a type text) as
 * one record spread over TIERS, its contacts, addresses and bank row. A form starts from Nouveau,
 * Lire or PreparerCopie, and the record goes back through EnregistrerEnTransaction, which runs
 * Enregistrer on a copy. Enregistrer opens no transaction itself and follows a fixed order:
 * lengths, party row, contacts, principal flags, addresses, bank row. An id of 0 means "not stored
 * yet" at each level. Blank-named contacts and addresses are not written, and their stored rows
 * go.
 */
#include "data/reference/Tiers.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Comptabilite.h"
#include "core/ValeursSql.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace zov {

namespace {

// Shared by the three places that must agree on a missing scheme: the blank address, the reading
// of an empty column and the binding at save time.
const QString SchemaFeDefaut = QStringLiteral("0225");

// Widths of the stored columns (db/28x scripts).
constexpr int LgCode = 20;
constexpr int LgStatut = 20;
constexpr int LgIdentifiant = 40;
constexpr int LgCodeApe = 10;
constexpr int LgNumeroTva = 30;
constexpr int LgDevise = 10;
constexpr int LgEtat = 20;
constexpr int LgCivilite = 20;
constexpr int LgNom = 120;
constexpr int LgAdresse = 500;
constexpr int LgCodePostal = 10;
constexpr int LgVille = 80;
constexpr int LgPays = 10;
constexpr int LgSiret = 20;
constexpr int LgAdresseFe = 100;
constexpr int LgSchemaFe = 10;
constexpr int LgCodeService = 100;
// Unlike the other contact texts, the function is not refused when too long: Enregistrer cuts it
// to this width.
constexpr int LgFonction = 120;
constexpr int LgDestination = 20;
// One width serves the telephone, the mobile and the fax number.
constexpr int LgTelephone = 30;
// Also bounds the web site, whose check uses this same constant.
constexpr int LgEmail = 254;
constexpr int LgIban = 50;
constexpr int LgBic = 20;
constexpr int LgTitulaire = 120;
constexpr int LgMandat = 35;

// Used for codes, names and numbers. Street lines and notes are read with the field's own Texte()
// instead, so that their spaces and line breaks stay as stored.
QString Texte(const fb::Champ& c) { return Rogner(c.Texte()); }

// The length check and the save both go through this function, so the text measured is the text
// written. That matters because upper-casing can lengthen a text, as when "ß" becomes "SS".
QString Destination(const QString& d) { return QLocale().toUpper(Rogner(d)); }

// Everything that would not fit its column is refused before the first write.
void ControlerLongueurs(const TxFicheTiers& f)
{
    // Each text is measured in the form in which Enregistrer binds it: trimmed where the save
    // trims, raw for Statut, Devise and the street lines. A change to one side has to be made on
    // the other, or a text could pass here and still overflow its column.
    ExigerLongueur(Rogner(f.Code), LgCode, Traduire("Code"));
    ExigerLongueur(f.Statut, LgStatut, Traduire("Statut"));
    ExigerLongueur(Rogner(f.Identifiant), LgIdentifiant, Traduire("Identifiant"));
    ExigerLongueur(Rogner(f.CodeApe), LgCodeApe, Traduire("Code APE"));
    ExigerLongueur(Rogner(f.NumeroTva), LgNumeroTva, Traduire("Numéro de TVA"));
    ExigerLongueur(f.Devise, LgDevise, Traduire("Devise"));
    ExigerLongueur(Rogner(f.Etat), LgEtat, Traduire("État"));
    for (const TxContactTiers& c : f.Contacts) {
        // A contact without a name is not written, so an overlong text in it must not block the
        // save.
        if (Rogner(c.Nom).isEmpty())
            continue;
        ExigerLongueur(Rogner(c.Civilite), LgCivilite, Traduire("Civilité du contact"));
        ExigerLongueur(Rogner(c.Nom), LgNom, Traduire("Nom du contact"));
        ExigerLongueur(Destination(c.Destination), LgDestination, Traduire("Destination du contact"));
        ExigerLongueur(Rogner(c.Telephone), LgTelephone, Traduire("Téléphone"));
        ExigerLongueur(Rogner(c.Portable), LgTelephone, Traduire("Portable"));
        ExigerLongueur(Rogner(c.Telecopie), LgTelephone, Traduire("Télécopie"));
        ExigerLongueur(Rogner(c.Email), LgEmail, Traduire("Courriel"));
        ExigerLongueur(Rogner(c.SiteInternet), LgEmail, Traduire("Site internet"));
    }
    for (const TxAdresseTiers& a : f.Adresses) {
        // Same rule as for contacts: the save skips an unnamed address, so its texts do not count.
        if (Rogner(a.Nom).isEmpty())
            continue;
        ExigerLongueur(Rogner(a.Civilite), LgCivilite, Traduire("Civilité de l'adresse"));
        ExigerLongueur(Rogner(a.Nom), LgNom, Traduire("Nom de l'adresse"));
        ExigerLongueur(a.Adresse, LgAdresse, Traduire("Adresse"));
        ExigerLongueur(Rogner(a.CodePostal), LgCodePostal, Traduire("Code postal"));
        ExigerLongueur(Rogner(a.Ville), LgVille, Traduire("Ville"));
        ExigerLongueur(Rogner(a.Pays), LgPays, Traduire("Pays"));
        ExigerLongueur(Rogner(a.SiretEtablissement), LgSiret, Traduire("SIRET de l'établissement"));
        ExigerLongueur(Rogner(a.AdresseFe), LgAdresseFe, Traduire("Adresse de facturation électronique"));
        ExigerLongueur(Rogner(a.AdresseFeSchema), LgSchemaFe, Traduire("Schéma de l'adresse électronique"));
        ExigerLongueur(Rogner(a.CodeService), LgCodeService, Traduire("Code service"));
    }
    // Same condition as the one that keeps the bank row. With neither IBAN nor BIC the row is
    // deleted, and the holder and mandate texts go nowhere.
    if (!Rogner(f.Iban).isEmpty() || !Rogner(f.Bic).isEmpty()) {
        ExigerLongueur(Rogner(f.Iban), LgIban, Traduire("IBAN"));
        ExigerLongueur(Rogner(f.Bic), LgBic, Traduire("BIC"));
        ExigerLongueur(Rogner(f.TitulaireCompte), LgTitulaire, Traduire("Titulaire du compte"));
        ExigerLongueur(Rogner(f.MandatSepa), LgMandat, Traduire("Référence du mandat"));
    }
}

// Deletes the rows of the party that the save did not write. Done row by
// row: no id list is written into the statement (Firebird caps IN lists).
void SupprimerAutres(const QString& table, const QString& cle, int32_t idTiers, const QSet<int32_t>& gardes)
{
    // The ids are collected first and deleted once the reading is over, so the cursor does not
    // walk rows that are being removed under it.
    QVector<int32_t> aSupprimer;
    // Table and key names cannot be bound as parameters and go into the statement text: callers
    // must pass constants, as both do here. Only the ids are bound.
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM %2 WHERE ID_TIERS = ?").arg(cle, table));
    q->Lier(0, idTiers);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        const int32_t id = q->Champ(0).Entier();
        // With rows 4, 5 and 6 stored and a save that kept 4 and inserted 9, the set is {4, 9} and
        // rows 5 and 6 go. An empty set removes every row of the party.
        if (!gardes.contains(id))
            aSupprimer << id;
    }
    if (aSupprimer.isEmpty())
        return;
    // Prepared once and executed again for each id, with only the parameter changing.
    auto d = Connexion().Requete(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, cle));
    for (int32_t id : aSupprimer) {
        d->Lier(0, id);
        d->Executer();
    }
}

} // namespace

// Raises with the field's label, the limit and the size entered. The limit itself is allowed: for
// a code of at most 20, 20 characters pass and 21 are refused. QString::size counts UTF-16 units,
// so a character outside the basic plane, such as an emoji, counts for two.
void ExigerLongueur(const QString& texte, int longueurMax, const QString& champ)
{
    if (texte.size() > longueurMax)
        throw EZov(Format(Traduire("%s : %d caractères au plus, %d saisis. Raccourcissez-le avant d'enregistrer."),
                          {champ, longueurMax, int(texte.size())}));
}

// Fills and checks both accounts in place. An account the user typed keeps priority: only one that
// came in blank may be proposed, then altered to differ from another party's. The length checks at
// the end apply to both, typed or proposed.
void PreparerComptesTiers(const TxFicheTiers& tiers, bool fournisseur, QString& compte, QString& acompte)
{
    // Both answers are taken before any proposal, since the calls below fill the texts. Tested
    // afterwards, a proposed account would look like a typed one and would skip DistinguerCompte.
    const bool compteVide = Rogner(compte).isEmpty();
    const bool acompteVide = Rogner(acompte).isEmpty();
    if (compteVide || acompteVide) {
        // One save of the kind at a time proposes, on what the others saved.
        TxComptabilite::TenirPropositionsComptes(fournisseur);
        // A stored party has its missing accounts completed, while a new one gets a plain
        // proposal. Both calls receive the two accounts, even when only one of them is blank.
        if (tiers.Id > 0)
            TxComptabilite::CompleterComptesTiers(tiers.Code, fournisseur, compte, acompte);
        else
            TxComptabilite::ProposerComptesTiers(tiers.Code, fournisseur, compte, acompte);
        // Only what the options proposed gives way to another holder.
        if (compteVide)
            compte = TxComptabilite::DistinguerCompte(tiers.Code, fournisseur, false, compte, tiers.Id);
        // Tested separately from the main account: when only the advance account was blank, only
        // that one may be changed here.
        if (acompteVide)
            acompte = TxComptabilite::DistinguerCompte(tiers.Code, fournisseur, true, acompte, tiers.Id);
    }
    // The returned text replaces the account, so the ExigerLongueur calls that follow measure the
    // value the caller will get back, not the one it passed in.
    compte = TxComptabilite::ControlerLongueurCompte(compte, Traduire("Le compte"));
    acompte = TxComptabilite::ControlerLongueurCompte(acompte, Traduire("Le compte d'acompte"));
    ExigerLongueur(compte, TxComptabilite::LongueurCompteMax, Traduire("Le compte"));
    ExigerLongueur(acompte, TxComptabilite::LongueurCompteMax, Traduire("Le compte d'acompte"));
}

// ---------------------------------------------------------------------------

void TxAdresseTiers::Vider()
{
    *this = TxAdresseTiers();
    // The struct's own defaults do not carry the scheme, so an address built without Vider lacks
    // it until a save supplies it.
    AdresseFeSchema = SchemaFeDefaut;
}

// Gives a blank contact that is active. Lire calls it before filling each contact from its row.
void TxContactTiers::Vider()
{
    *this = TxContactTiers();
    Actif = true;
}

// These values are also the fallbacks of Lire, which clears the record first and passes the
// current TypeIdentifiant, AssujettiTva and Actif as defaults when it reads those columns.
// Changing one here changes how such a column is read.
void TxFicheTiers::Vider()
{
    *this = TxFicheTiers();
    Statut = QStringLiteral("ENTREPRISE");
    TypeIdentifiant = 1;
    AssujettiTva = true;
    Actif = true;
    Devise = QStringLiteral("EUR");
}

// Gives a position in Adresses, not an id, or -1 when no address carries the flag. The position is
// valid only as long as the list is not reordered or shortened.
int TxFicheTiers::IndexFacturationPrincipale() const
{
    for (int i = 0; i < Adresses.size(); ++i)
        if (Adresses[i].FacturationPrincipale)
            return i;
    return -1;
}

// Same convention as for billing: the position of the first flagged address, or -1.
int TxFicheTiers::IndexLivraisonPrincipale() const
{
    for (int i = 0; i < Adresses.size(); ++i)
        if (Adresses[i].LivraisonPrincipale)
            return i;
    return -1;
}

// Tries the principal billing address, then the first address of the list, then falls back on the
// code. A name made only of spaces counts as missing, so a new record whose single address is
// still unnamed shows its code.
QString TxFicheTiers::NomAffichable() const
{
    const int i = IndexFacturationPrincipale();
    if (i >= 0 && !Rogner(Adresses[i].Nom).isEmpty())
        return Rogner(Adresses[i].Nom);
    if (!Adresses.isEmpty() && !Rogner(Adresses[0].Nom).isEmpty())
        return Rogner(Adresses[0].Nom);
    return Code;
}

// ---------------------------------------------------------------------------

// Every address of a third party, in their order; texts trimmed except the
// street lines.
QVector<TxAdresseTiers> TxTiers::Adresses(int32_t idTiers)
{
    QVector<TxAdresseTiers> r;
    // ID_ADRESSE settles the order between rows of equal ORDRE, so that the list comes back the
    // same at each reading.
    auto a = Connexion().Requete(QStringLiteral(
        "SELECT ID_ADRESSE, ORDRE, CIVILITE, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
        "LIVRAISON_PRINCIPALE, ID_CONTACT_DEFAUT, SIRET_ETABLISSEMENT, ADRESSE_FE, ADRESSE_FE_SCHEMA, CODE_SERVICE "
        "FROM TIERS_ADRESSES WHERE ID_TIERS = ? ORDER BY ORDRE, ID_ADRESSE"));
    a->Lier(0, idTiers);
    for (a->Ouvrir(); !a->Eof(); a->Suivant()) {
        TxAdresseTiers x;
        x.Vider();
        x.Id = a->Champ(0).Entier();
        x.Ordre = a->Champ(1).Entier();
        x.Civilite = Texte(a->Champ(2));
        x.Nom = Texte(a->Champ(3));
        x.Adresse = a->Champ(4).Texte();
        x.CodePostal = Texte(a->Champ(5));
        x.Ville = Texte(a->Champ(6));
        x.Pays = Texte(a->Champ(7));
        x.FacturationPrincipale = a->Champ(8).Booleen(false);
        x.LivraisonPrincipale = a->Champ(9).Booleen(false);
        x.IdContactDefaut = a->Champ(10).Entier();
        x.SiretEtablissement = Texte(a->Champ(11));
        x.AdresseFe = Texte(a->Champ(12));
        const QString schema = Texte(a->Champ(13));
        // An empty stored scheme leaves the default that Vider has just set, instead of erasing
        // it.
        if (!schema.isEmpty())
            x.AdresseFeSchema = schema;
        x.CodeService = Texte(a->Champ(14));
        r << x;
    }
    return r;
}

// Fills the record in three readings: the party with its bank row, the addresses, then the
// contacts. The record is cleared before the first one, so when the party is not found the caller
// is left with a blank record as well as the exception.
void TxTiers::Lire(int32_t idTiers, const QString& typeTiers, TxFicheTiers& fiche)
{
    fiche.Vider();
    // The outer join keeps a party that has no bank row. The type is part of the condition: the id
    // of a supplier asked for as a customer finds nothing and raises.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.ID_TIERS, T.CODE, T.STATUT, T.TYPE_IDENTIFIANT, T.IDENTIFIANT, T.CODE_APE, T.ASSUJETTI_TVA, "
        "T.NUMERO_TVA, T.DEVISE, T.NOTE, T.ACTIF, T.ETAT, T.COMPTE_BLOQUE, T.CREE_LE, T.MODIFIE_LE, T.VERSION_LIGNE, "
        "B.IBAN, B.BIC, B.TITULAIRE, B.MANDAT_SEPA, B.DATE_MANDAT, B.MANDAT_PONCTUEL, B.MANDAT_DERNIER "
        "FROM TIERS T LEFT JOIN TIERS_BANQUE B ON B.ID_TIERS = T.ID_TIERS "
        "WHERE T.ID_TIERS = ? AND T.TYPE_TIERS = ?"));
    q->LierPositions({idTiers, typeTiers});
    if (!q->Ouvrir())
        throw EZov(typeTiers == QLatin1String("FOURNISSEUR") ? Traduire(QStringLiteral("Ce fournisseur n'existe plus."))
                                                            : Traduire(QStringLiteral("Ce client n'existe plus.")));
    fiche.Id = q->Champ(0).Entier();
    fiche.Code = Texte(q->Champ(1));
    fiche.Statut = Texte(q->Champ(2));
    fiche.TypeIdentifiant = q->Champ(3).Entier(fiche.TypeIdentifiant);
    fiche.Identifiant = Texte(q->Champ(4));
    fiche.CodeApe = Texte(q->Champ(5));
    fiche.AssujettiTva = q->Champ(6).Booleen(fiche.AssujettiTva);
    fiche.NumeroTva = Texte(q->Champ(7));
    fiche.Devise = Texte(q->Champ(8));
    fiche.Note = q->Champ(9).Texte();
    fiche.Actif = q->Champ(10).Booleen(fiche.Actif);
    fiche.Etat = Texte(q->Champ(11));
    fiche.CompteBloque = q->Champ(12).Booleen(false);
    fiche.CreeLe = q->Champ(13).Date();
    fiche.ModifieLe = q->Champ(14).Date();
    // Enregistrer compares this version with the stored one, so it must travel unchanged with the
    // record until the save.
    fiche.VersionLigne = q->Champ(15).Entier();
    fiche.Iban = Texte(q->Champ(16));
    fiche.Bic = Texte(q->Champ(17));
    fiche.TitulaireCompte = Texte(q->Champ(18));
    fiche.MandatSepa = Texte(q->Champ(19));
    fiche.DateMandat = q->Champ(20).Date();
    fiche.MandatPonctuel = q->Champ(21).Booleen(false);
    fiche.MandatDernier = q->Champ(22).Date();

    fiche.Adresses = Adresses(fiche.Id);

    // The "+ 0" turns the sort key into an expression, which keeps Firebird from walking the
    // ID_CONTACT index for the order and leaves it to select by ID_TIERS.
    auto c = Connexion().Requete(QStringLiteral(
        "SELECT ID_CONTACT, CIVILITE, NOM, FONCTION, DESTINATION, TELEPHONE, PORTABLE, TELECOPIE, EMAIL, "
        "SITE_INTERNET, NOTE, ACTIF FROM TIERS_CONTACTS WHERE ID_TIERS = ? ORDER BY ID_CONTACT + 0"));
    c->Lier(0, fiche.Id);
    for (c->Ouvrir(); !c->Eof(); c->Suivant()) {
        TxContactTiers x;
        x.Vider();
        x.Id = c->Champ(0).Entier();
        x.Civilite = Texte(c->Champ(1));
        x.Nom = Texte(c->Champ(2));
        x.Fonction = Texte(c->Champ(3));
        x.Destination = Texte(c->Champ(4));
        x.Telephone = Texte(c->Champ(5));
        x.Portable = Texte(c->Champ(6));
        x.Telecopie = Texte(c->Champ(7));
        x.Email = Texte(c->Champ(8));
        x.SiteInternet = Texte(c->Champ(9));
        x.Note = c->Champ(10).Texte();
        x.Actif = c->Champ(11).Booleen(true);
        fiche.Contacts << x;
    }
}

// Builds a record in memory and writes nothing. The code is a proposal, not a reservation: two
// workstations can be offered the same one, and the second to save is refused by the unique index
// in Enregistrer. The single address carries both principal flags but no name, so it is stored
// only once it is given one.
TxFicheTiers TxTiers::Nouveau(const QString& typeTiers, const QString& prefixe)
{
    TxFicheTiers f;
    f.Vider();
    f.Code = ProchainCode(typeTiers, prefixe);
    TxAdresseTiers a;
    a.Vider();
    a.Ordre = 1;
    a.FacturationPrincipale = true;
    a.LivraisonPrincipale = true;
    a.Nouvelle = true;
    a.Pays = PaysSociete();
    f.Adresses << a;
    return f;
}

// Turns a loaded record into a new one: with every id back to 0, Enregistrer inserts the party,
// its addresses and its contacts instead of updating the source's rows. IBAN, BIC and account
// holder stay.
void TxTiers::PreparerCopie(TxFicheTiers& fiche, const QString& nouveauCode)
{
    fiche.Id = 0;
    fiche.Code = nouveauCode;
    fiche.VersionLigne = 0;
    fiche.CreeLe = DateHeure();
    fiche.ModifieLe = DateHeure();
    // A SEPA mandate is signed for one debtor, so its reference, dates and one-off mark do not
    // pass to the copy.
    fiche.MandatSepa.clear();
    fiche.DateMandat = DateHeure();
    fiche.MandatPonctuel = false;
    fiche.MandatDernier = DateHeure();
    // Writing through the arrays detaches them from the source record's.
    for (TxAdresseTiers& a : fiche.Adresses) {
        a.Id = 0;
        a.Nouvelle = true;
        // The id names a contact of the source record. The copied contact gets its own id only
        // when it is inserted, so the link cannot be carried over.
        a.IdContactDefaut = 0;
    }
    for (TxContactTiers& c : fiche.Contacts) {
        c.Id = 0;
        c.Nouvelle = true;
    }
}

// The code is looked up within one type, so a customer and a supplier may share it. idExclu is the
// record's own id, which lets it keep its code; 0 for a new record excludes nothing, as stored ids
// start above 0.
bool TxTiers::CodePris(const QString& typeTiers, const QString& code, int32_t idExclu)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = ? AND CODE = ? AND ID_TIERS <> ?"),
               {typeTiers, Rogner(code), idExclu}, 0)
        > 0;
}

// Proposes the prefix followed by seven digits, one above the greatest in use. With "CLI" and
// CLI0000041 as the greatest, SUBSTRING from position 4 gives 41 and the result is CLI0000042.
// With no code of that form the query gives 0 and the result is CLI0000001. Gaps are not filled,
// and codes of another form, such as CLI12, are ignored.
QString TxTiers::ProchainCode(const QString& typeTiers, const QString& prefixe)
{
    // The prefix goes into the statement text: only the program's own
    // constants, plain capitals, are accepted.
    static const QRegularExpression lettres(QStringLiteral("^[A-Z]{1,10}$"));
    // Tested before the statement is built, since the prefix becomes part of its text and of its
    // SIMILAR TO pattern, where a quote or a wildcard would change the meaning.
    if (!lettres.match(prefixe).hasMatch())
        throw EZov(Format(QStringLiteral("Préfixe de code de tiers refusé : « %s »."), {prefixe}));
    // The codes of that form all have the same length: the greatest is the
    // first met walking the descending index down from the prefix's top,
    // whatever the number of parties (a MAX read every one of the type).
    const int n = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 CAST(SUBSTRING(CODE FROM %1) AS INTEGER) FROM TIERS "
                       "WHERE TYPE_TIERS = ? AND CODE BETWEEN '%2' AND '%3' "
                       "AND CODE SIMILAR TO '%4[0-9][0-9][0-9][0-9][0-9][0-9][0-9]' ORDER BY TYPE_TIERS DESC, CODE DESC")
            .arg(prefixe.size() + 1)
            .arg(prefixe + QStringLiteral("0000000"), prefixe + QStringLiteral("9999999"), prefixe),
        {typeTiers}, 0);
    // Pads with zeros to seven digits, the form the query looks for: an unpadded code would not be
    // found by the next call.
    return prefixe + QStringLiteral("%1").arg(n + 1, 7, 10, QLatin1Char('0'));
}

// Only the company with the lowest id counts. Going through PAYS makes the result empty when that
// company's country is not a row of the table, so that a new address is not given an unknown
// country.
QString TxTiers::PaysSociete()
{
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 P.CODE FROM PAYS P "
                       "WHERE P.CODE = (SELECT FIRST 1 S.PAYS FROM SOCIETES S ORDER BY S.ID_SOCIETE)"),
        {}, QString()));
}

// Writes the whole record and returns the party's id. The caller must hold a transaction, since a
// failure halfway would otherwise leave part of the rows written. The record is altered on the way
// (new ids, order, flags), which is why EnregistrerEnTransaction passes a copy.
int32_t TxTiers::Enregistrer(TxFicheTiers& fiche, const QString& typeTiers)
{
    // Placed before any statement so that an overlong text is reported by its label, with nothing
    // written yet.
    ControlerLongueurs(fiche);
    TxConnexion& cx = Connexion();

    // Asked only for a new party, since an update adds no row of the type.
    if (fiche.Id < 1)
        TxExemple::ExigerPlafond(QStringLiteral("TIERS"), QStringLiteral("TYPE_TIERS = ?"), Traduire("tiers de ce type"),
                                 {typeTiers});

    // Party row, under the row version read with the record.
    int32_t id = fiche.Id;
    // Shared by the update and the insert, so that both write the same columns. Each statement
    // binds its own remaining parameters. A column added here must be added to both texts.
    const auto lierTiers = [&](TxRequete& q) {
        q.Lier(QStringLiteral("CODE"), Rogner(fiche.Code));
        q.Lier(QStringLiteral("STATUT"), fiche.Statut);
        q.Lier(QStringLiteral("TYPE_IDENT"), fiche.TypeIdentifiant);
        q.Lier(QStringLiteral("IDENT"), Rogner(fiche.Identifiant));
        q.Lier(QStringLiteral("APE"), Rogner(fiche.CodeApe));
        q.Lier(QStringLiteral("ASSUJETTI"), fiche.AssujettiTva);
        q.Lier(QStringLiteral("NUM_TVA"), Rogner(fiche.NumeroTva));
        q.Lier(QStringLiteral("DEVISE"), fiche.Devise);
        q.Lier(QStringLiteral("NOTE"), fiche.Note);
        q.Lier(QStringLiteral("ACTIF"), fiche.Actif);
        ParamTexteOuNull(q, QStringLiteral("ETAT"), fiche.Etat);
        q.Lier(QStringLiteral("BLOQUE"), fiche.CompteBloque);
    };
    // The type is not among the updated columns: it is set once, at the insert.
    if (id >= 1) {
        auto q = cx.Requete(QStringLiteral(
            "UPDATE TIERS SET CODE = :CODE, STATUT = :STATUT, TYPE_IDENTIFIANT = :TYPE_IDENT, IDENTIFIANT = :IDENT, "
            "CODE_APE = :APE, ASSUJETTI_TVA = :ASSUJETTI, NUMERO_TVA = :NUM_TVA, DEVISE = :DEVISE, NOTE = :NOTE, "
            "ACTIF = :ACTIF, ETAT = :ETAT, COMPTE_BLOQUE = :BLOQUE, MODIFIE_LE = CURRENT_TIMESTAMP "
            "WHERE ID_TIERS = :ID AND VERSION_LIGNE = :VERSION"));
        lierTiers(*q);
        q->Lier(QStringLiteral("ID"), id);
        q->Lier(QStringLiteral("VERSION"), fiche.VersionLigne);
        // No row touched means that the version has moved on or that the party was deleted
        // meanwhile. Raising here, before the contacts and addresses, keeps this save from
        // overwriting theirs.
        if (q->Executer() == 0)
            throw EZov(Traduire("Cette fiche a été modifiée par un autre poste depuis son ouverture. "
                                "Rechargez-la avant d'enregistrer."));
    } else {
        auto q = cx.Requete(QStringLiteral(
            "INSERT INTO TIERS (CODE, STATUT, TYPE_IDENTIFIANT, IDENTIFIANT, CODE_APE, ASSUJETTI_TVA, NUMERO_TVA, "
            "DEVISE, NOTE, ACTIF, ETAT, COMPTE_BLOQUE, TYPE_TIERS) VALUES (:CODE, :STATUT, :TYPE_IDENT, :IDENT, :APE, "
            ":ASSUJETTI, :NUM_TVA, :DEVISE, :NOTE, :ACTIF, :ETAT, :BLOQUE, :TYPE) RETURNING ID_TIERS"));
        lierTiers(*q);
        q->Lier(QStringLiteral("TYPE"), typeTiers);
        try {
            q->Executer();
        } catch (const std::exception& e) {
            // The code's unique index: another workstation holds the code,
            // saved or being saved at this instant (a transaction never waits).
            QString contrainte;
            // The index name is compared so that only a clash on the code gives the message about
            // the code. Another unique key violation is rethrown as it came.
            const bool cleDuCode = EstCleUnique(e, &contrainte)
                                   && contrainte.compare(QLatin1String("UX_TIERS_TYPE_CODE"), Qt::CaseInsensitive) == 0;
            if (cleDuCode || EstConflitVerrou(e))
                throw EchecExplique(EZov(Format(Traduire("Le code %s est déjà attribué à une autre fiche : saisissez un autre code."),
                                  {Rogner(fiche.Code)})));
            throw;
        }
        id = q->Eof() ? 0 : q->Champ(0).Entier();
        if (id <= 0)
            throw EZov(Traduire("Le tiers n'a pas pu être enregistré."));
        NoterCreation(QStringLiteral("TIERS"), QStringLiteral("ID_TIERS"), id);
    }

    // Contacts: those with a name are written, every other stored one goes.
    QSet<int32_t> contacts;
    {
        // Contacts come before addresses because an address may name a default contact, and the
        // set of kept ids must be complete when that link is checked.
        auto maj = cx.Requete(QStringLiteral(
            "UPDATE TIERS_CONTACTS SET CIVILITE = :CIV, NOM = :NOM, FONCTION = :FONCTION, DESTINATION = :DEST, "
            "TELEPHONE = :TEL, PORTABLE = :PORT, TELECOPIE = :FAX, EMAIL = :EMAIL, SITE_INTERNET = :SITE, NOTE = :NOTE, "
            "ACTIF = :ACTIF WHERE ID_CONTACT = :IDC AND ID_TIERS = :ID"));
        auto ins = cx.Requete(QStringLiteral(
            "INSERT INTO TIERS_CONTACTS (ID_TIERS, CIVILITE, NOM, FONCTION, DESTINATION, TELEPHONE, PORTABLE, "
            "TELECOPIE, EMAIL, SITE_INTERNET, NOTE, ACTIF) VALUES (:ID, :CIV, :NOM, :FONCTION, :DEST, :TEL, :PORT, "
            ":FAX, :EMAIL, :SITE, :NOTE, :ACTIF) RETURNING ID_CONTACT"));
        // The same ID parameter is the owner column in the insert and part of the WHERE clause in
        // the update, so an update cannot touch another party's contact.
        const auto lier = [&](TxRequete& q, const TxContactTiers& c) {
            q.Lier(QStringLiteral("ID"), id);
            ParamTexteOuNull(q, QStringLiteral("CIV"), c.Civilite);
            q.Lier(QStringLiteral("NOM"), Rogner(c.Nom));
            // Cut rather than refused, as ControlerLongueurs does not test it.
            q.Lier(QStringLiteral("FONCTION"), Rogner(c.Fonction).left(LgFonction));
            ParamTexteOuNull(q, QStringLiteral("DEST"), Destination(c.Destination));
            q.Lier(QStringLiteral("TEL"), Rogner(c.Telephone));
            q.Lier(QStringLiteral("PORT"), Rogner(c.Portable));
            q.Lier(QStringLiteral("FAX"), Rogner(c.Telecopie));
            q.Lier(QStringLiteral("EMAIL"), Rogner(c.Email));
            q.Lier(QStringLiteral("SITE"), Rogner(c.SiteInternet));
            q.Lier(QStringLiteral("NOTE"), c.Note);
            q.Lier(QStringLiteral("ACTIF"), c.Actif);
        };
        for (TxContactTiers& c : fiche.Contacts) {
            if (Rogner(c.Nom).isEmpty())
                continue;
            bool ecrit = false;
            if (c.Id > 0) {
                lier(*maj, c);
                maj->Lier(QStringLiteral("IDC"), c.Id);
                ecrit = maj->Executer() > 0;
            }
            // A contact id that is not this party's is written as a new contact.
            if (!ecrit) {
                lier(*ins, c);
                ins->Executer();
                // Takes the generated id back into the record. It then joins the kept set; without
                // it, SupprimerAutres would delete the row just inserted.
                c.Id = ins->Champ(0).Entier();
            }
            c.Nouvelle = false;
            contacts.insert(c.Id);
        }
        SupprimerAutres(QStringLiteral("TIERS_CONTACTS"), QStringLiteral("ID_CONTACT"), id, contacts);
    }

    // Principal flags: only the last flagged address keeps each flag, and
    // the stored flags of the others are cleared before any address is
    // written, so that two principal rows never exist at once.
    int facturation = -1;
    // With addresses 0 and 2 both flagged for billing, facturation ends at 2 and address 0 loses
    // its flag. Unnamed addresses are skipped, so a flag left on one cannot take it away from an
    // address that is really written.
    int livraison = -1;
    for (int i = 0; i < fiche.Adresses.size(); ++i) {
        const TxAdresseTiers& a = fiche.Adresses[i];
        if (Rogner(a.Nom).isEmpty())
            continue;
        if (a.FacturationPrincipale)
            facturation = i;
        if (a.LivraisonPrincipale)
            livraison = i;
    }
    // Gives 0 when no address is flagged or when the flagged one is not stored yet. No stored id
    // equals 0, so the updates below then clear the flag on every stored address of the party.
    const auto idStocke = [&](int i) { return i >= 0 && fiche.Adresses[i].Id > 0 ? fiche.Adresses[i].Id : 0; };
    cx.Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET FACTURATION_PRINCIPALE = FALSE "
                               "WHERE ID_TIERS = ? AND FACTURATION_PRINCIPALE IS TRUE AND ID_ADRESSE <> ?"),
                {id, idStocke(facturation)});
    cx.Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET LIVRAISON_PRINCIPALE = FALSE "
                               "WHERE ID_TIERS = ? AND LIVRAISON_PRINCIPALE IS TRUE AND ID_ADRESSE <> ?"),
                {id, idStocke(livraison)});

    QSet<int32_t> adresses;
    {
        auto maj = cx.Requete(QStringLiteral(
            "UPDATE TIERS_ADRESSES SET ORDRE = :ORDRE, CIVILITE = :CIV, NOM = :NOM, ADRESSE = :ADRESSE, "
            "CODE_POSTAL = :CP, VILLE = :VILLE, PAYS = :PAYS, FACTURATION_PRINCIPALE = :FACT, "
            "LIVRAISON_PRINCIPALE = :LIVR, ID_CONTACT_DEFAUT = :CONTACT, SIRET_ETABLISSEMENT = :SIRET, "
            "ADRESSE_FE = :FE, ADRESSE_FE_SCHEMA = :SCHEMA, CODE_SERVICE = :SERVICE "
            "WHERE ID_ADRESSE = :IDA AND ID_TIERS = :ID"));
        auto ins = cx.Requete(QStringLiteral(
            "INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, CIVILITE, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, "
            "FACTURATION_PRINCIPALE, LIVRAISON_PRINCIPALE, ID_CONTACT_DEFAUT, SIRET_ETABLISSEMENT, ADRESSE_FE, "
            "ADRESSE_FE_SCHEMA, CODE_SERVICE) VALUES (:ID, :ORDRE, :CIV, :NOM, :ADRESSE, :CP, :VILLE, :PAYS, :FACT, "
            ":LIVR, :CONTACT, :SIRET, :FE, :SCHEMA, :SERVICE) RETURNING ID_ADRESSE"));
        for (int i = 0; i < fiche.Adresses.size(); ++i) {
            TxAdresseTiers& a = fiche.Adresses[i];
            if (Rogner(a.Nom).isEmpty())
                continue;
            // The flags are rewritten from the two positions found above, in the record as well as
            // in the row, so the caller sees what was stored.
            a.FacturationPrincipale = i == facturation;
            a.LivraisonPrincipale = i == livraison;
            // A default contact that the save did not keep would name nothing.
            if (a.IdContactDefaut > 0 && !contacts.contains(a.IdContactDefaut))
                a.IdContactDefaut = 0;
            const QString schema = Rogner(a.AdresseFeSchema);
            const auto lier = [&](TxRequete& q) {
                q.Lier(QStringLiteral("ID"), id);
                // The rank follows the position in the list, unnamed addresses included: when only
                // addresses 0 and 2 have a name they get 1 and 3. The gap does no harm, as the
                // reading only sorts on it.
                q.Lier(QStringLiteral("ORDRE"), i + 1);
                ParamTexteOuNull(q, QStringLiteral("CIV"), a.Civilite);
                q.Lier(QStringLiteral("NOM"), Rogner(a.Nom));
                q.Lier(QStringLiteral("ADRESSE"), a.Adresse);
                q.Lier(QStringLiteral("CP"), Rogner(a.CodePostal));
                q.Lier(QStringLiteral("VILLE"), Rogner(a.Ville));
                ParamTexteOuNull(q, QStringLiteral("PAYS"), a.Pays);
                q.Lier(QStringLiteral("FACT"), a.FacturationPrincipale);
                q.Lier(QStringLiteral("LIVR"), a.LivraisonPrincipale);
                q.Lier(QStringLiteral("CONTACT"), IdOuNull(a.IdContactDefaut));
                ParamTexteOuNull(q, QStringLiteral("SIRET"), a.SiretEtablissement);
                ParamTexteOuNull(q, QStringLiteral("FE"), a.AdresseFe);
                q.Lier(QStringLiteral("SCHEMA"), schema.isEmpty() ? SchemaFeDefaut : schema);
                ParamTexteOuNull(q, QStringLiteral("SERVICE"), a.CodeService);
            };
            // As for contacts, an id that matches no address of this party leads to an insert, and
            // the new id replaces the old one in the record.
            bool ecrit = false;
            if (a.Id > 0) {
                lier(*maj);
                maj->Lier(QStringLiteral("IDA"), a.Id);
                ecrit = maj->Executer() > 0;
            }
            if (!ecrit) {
                lier(*ins);
                ins->Executer();
                a.Id = ins->Champ(0).Entier();
            }
            a.Ordre = i + 1;
            a.Nouvelle = false;
            adresses.insert(a.Id);
        }
        // Runs after the loop, once updated and inserted ids are all in the set.
        SupprimerAutres(QStringLiteral("TIERS_ADRESSES"), QStringLiteral("ID_ADRESSE"), id, adresses);
    }

    // Bank row, kept only while an IBAN or a BIC is given.
    if (Rogner(fiche.Iban).isEmpty() && Rogner(fiche.Bic).isEmpty()) {
        // The mandate data live in the same row and go with it.
        cx.Executer(QStringLiteral("DELETE FROM TIERS_BANQUE WHERE ID_TIERS = ?"), {id});
    } else {
        // MATCHING finds the row by party, so there is one statement whether or not it exists.
        // MANDAT_DERNIER is not listed: an existing row keeps its value, whatever the record
        // holds.
        cx.Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, TITULAIRE, MANDAT_SEPA, "
                                   "DATE_MANDAT, MANDAT_PONCTUEL) VALUES (?, ?, ?, ?, ?, ?, ?) MATCHING (ID_TIERS)"),
                    {id, Rogner(fiche.Iban), Rogner(fiche.Bic), Rogner(fiche.TitulaireCompte), Rogner(fiche.MandatSepa),
                     DateOuNull(fiche.DateMandat), fiche.MandatPonctuel});
    }

    // Set last, once every statement has passed, so that a record whose save failed as new still
    // counts as new.
    fiche.Id = id;
    return id;
}

// Collects remarks on the identifiers, each paired with the name of the field it concerns. It
// raises nothing and Enregistrer does not call it: the caller decides what to do with the list,
// which is empty when there is nothing to say.
TxAvisChamps TxTiers::Avertissements(const TxFicheTiers& fiche)
{
    TxAvisChamps r;
    // An empty message means no remark, so the calls below can pass their result on without
    // testing it.
    const auto noter = [&r](const char* champ, const QString& message) {
        if (!message.isEmpty())
            r.append({QString::fromLatin1(champ), message});
    };
    // The SIREN or SIRET check applies only when the party is not a private individual and its
    // identifier type is 1. The status is compared without regard to case.
    const bool particulier = fiche.Statut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) == 0;
    if (!particulier && fiche.TypeIdentifiant == 1)
        noter("Identifiant", TxIdentifiants::AvisSirenOuSiret(fiche.Identifiant));
    noter("NumeroTva", TxIdentifiants::AvisTva(fiche.NumeroTva));
    noter("Iban", TxIdentifiants::AvisIban(fiche.Iban));
    noter("Bic", TxIdentifiants::AvisBic(fiche.Bic));
    return r;
}

// Saves the party and then runs the caller's extension in the same transaction. The extension must
// use the id it receives: the caller's record is updated only afterwards, so a new one still has
// an Id of 0 at that point.
int32_t TxTiers::EnregistrerEnTransaction(TxFicheTiers& fiche, const QString& typeTiers,
                                          const std::function<void(int32_t)>& extension)
{
    // The save works on a copy because it writes generated ids into the record. If the transaction
    // failed, those ids would name rows that do not exist, and the next attempt would try an
    // update instead of an insert.
    TxFicheTiers copie = fiche;
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        id = Enregistrer(copie, typeTiers);
        if (extension)
            extension(id);
    });
    // Reached only when the transaction has ended without an exception.
    fiche = copie;
    return id;
}

// Compares no row version and does not look at the number of rows: an id that is already gone
// passes without error.
void TxTiers::Supprimer(int32_t idTiers)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {idTiers}); });
}

// The codes are in capitals, the form that Enregistrer gives to a contact's destination before
// storing it.
QVector<TxCodeLibelle> TxTiers::Destinations()
{
    TxCodeLibelle f;
    f.Code = QStringLiteral("FACTURATION");
    f.Libelle = Traduire("Facturation");
    TxCodeLibelle l;
    l.Code = QStringLiteral("LIVRAISON");
    l.Libelle = Traduire("Livraison");
    return {f, l};
}

// Ignores case and outer spaces: " livraison " gives the delivery label. A code outside the list
// comes back trimmed, so a destination typed freely is still shown, and a blank one gives an empty
// text.
QString TxTiers::LibelleDestination(const QString& code)
{
    const QString c = Rogner(code);
    for (const TxCodeLibelle& d : Destinations())
        if (d.Code.compare(c, Qt::CaseInsensitive) == 0)
            return d.Libelle;
    return c;
}

} // namespace zov
