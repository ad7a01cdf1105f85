/*
 * Turns one line of a customer or supplier table into a saved party. Both importers take the same
 * path: Existant chooses between ignoring, updating and creating, the record is loaded or started,
 * RemplirTiers lays the shared fields on it, and the fields of its own kind go into the extension.
 * Enregistrer then checks, saves and counts. The loaded or new record supplies the defaults, so a
 * blank cell leaves its value alone. Field checks throw EZov before the store is called, which
 * keeps a refused line from being half applied.
 */
#include "screens/30-exchange/data/ImportTiers.h"

#include "screens/30-exchange/data/ImportBilan.h"
#include "screens/30-exchange/data/ImportValeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Zones.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/Fournisseurs.h"

#include <functional>

namespace zov {

namespace {

// Inner blanks go too, not just the ends: an IBAN typed in groups, "FR76 3000", becomes
// "FR763000".
QString SansBlancs(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (const QChar c : texte)
        if (!c.isSpace())
            r += c;
    return r;
}

// Gives 0 when no party has the code. The type is part of the search, so a supplier with the same
// code is not taken for the customer. It is written into the SQL text itself and must stay a
// literal of this file; the code, which comes from the line, is bound as a parameter.
int32_t IdTiers(const char* type, const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = '%1' AND CODE = ?")
                                          .arg(QLatin1String(type)),
                                      {code}, 0);
}

// The party of the line's code, 0 for none; -1 when it is on file and
// updating is off, counted as ignored (nothing else of the line is read).
int32_t Existant(const char* type, const QString& code, const TxCorrespondanceImport& corr, TxBilanImport& bilan)
{
    // A blank code is not looked up: the line goes on as a creation, even when updating is off.
    const int32_t id = code.isEmpty() ? 0 : IdTiers(type, code);
    if (id > 0 && !corr.MettreAJour) {
        ++bilan.NbIgnorees;
        return -1;
    }
    return id;
}

// One address serves as principal for both billing and delivery, since a line describes a single
// address.
TxAdresseTiers AdressePrincipale()
{
    TxAdresseTiers a;
    a.Vider();
    a.Ordre = 1;
    a.FacturationPrincipale = true;
    a.LivraisonPrincipale = true;
    a.Nouvelle = true;
    return a;
}

// A new customer as TxClients::Nouveau makes it, under the line's code: a
// line that names its code never pays the scan for the next free one.
TxFicheClient NouveauClient(const QString& code)
{
    // Without a code the store has to supply one, so the full Nouveau is needed.
    if (code.isEmpty())
        return TxClients::Nouveau();
    TxFicheClient c;
    c.Vider();
    c.Code = code;
    c.Adresses << AdressePrincipale();
    // Set before the line is read: a line without PAYS keeps the company's country, as Poser
    // ignores a blank.
    c.Adresses[0].Pays = TxTiers::PaysSociete();
    return c;
}

// The first address stands in when none is flagged as principal for billing. The list must not be
// empty, or index 0 would not exist; both callers see to that first.
int AdresseFacturation(const TxFicheTiers& tiers)
{
    const int i = tiers.IndexFacturationPrincipale();
    return i >= 0 ? i : 0;
}

// Looks at the filled party and not at the cell: an update line without NOM passes when the record
// already has a name, while a creation without one is refused.
void ExigerNom(const TxFicheTiers& tiers)
{
    if (tiers.Adresses.isEmpty() || Rogner(tiers.Adresses[AdresseFacturation(tiers)].Nom).isEmpty())
        throw EZov(Traduire(QStringLiteral("le nom manque")));
}

// The end of a line: the name checked, the extra fields read, the party
// saved by the store, its extra fields written, the line counted.
bool Enregistrer(TxQuoiImport quoi, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                 const TxCorrespondanceImport& corr, const TxFicheTiers& tiers, bool existant, TxBilanImport& bilan,
                 const std::function<int32_t()>& enregistrer)
{
    ExigerNom(tiers);
    QVector<TxZone> zones;
    QVariantList valeurs;
    // Read before the save because a bad extra value throws here; after it, the party would
    // already be written for a line reported as refused.
    TxImport::ValeursZones(quoi, champs, tableau, ligne, corr, zones, valeurs);
    // The extra fields are written against this id, which a new party has only once the store has
    // saved it.
    const int32_t id = enregistrer();
    if (!zones.isEmpty())
        TxZones::Ecrire(TxImport::EmplacementZones(quoi), id, zones, valeurs);
    // Counted last, so that a failure in either write leaves the tallies as they were.
    ++(existant ? bilan.NbMisesAJour : bilan.NbCreees);
    return true;
}

} // namespace

namespace TxImport {

void RemplirTiers(TxFicheTiers& tiers, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                  const TxCorrespondanceImport& corr)
{
    const TxLigneImport v(tableau, ligne, corr, champs);
    if (tiers.Adresses.isEmpty())
        tiers.Adresses << AdressePrincipale();
    // Taken by reference once the list is sure to hold an address. Do not append to Adresses below
    // this point: the list could move its items and leave the reference dangling.
    TxAdresseTiers& a = tiers.Adresses[AdresseFacturation(tiers)];
    TxImport::Poser(a.Nom, v("NOM"));
    TxImport::Poser(a.Adresse, v("ADRESSE"));
    TxImport::Poser(a.CodePostal, v("CODE_POSTAL"));
    TxImport::Poser(a.Ville, v("VILLE"));
    TxImport::Poser(a.Pays, TxImport::Majuscules(v("PAYS")));

    const QString siret = v("SIRET");
    if (!siret.isEmpty()) {
        tiers.Identifiant = siret;
        // Only an unset type, 0, becomes 1; a new number on a party whose type is already chosen
        // leaves that type alone.
        if (tiers.TypeIdentifiant == 0)
            tiers.TypeIdentifiant = 1;
    }
    const QString tva = v("NUMERO_TVA");
    if (!tva.isEmpty()) {
        tiers.NumeroTva = tva;
        // Giving a VAT number also marks the party as liable. A blank cell does not undo the mark.
        tiers.AssujettiTva = true;
    }
    TxImport::Poser(tiers.Note, v("NOTE"));
    const QString statut = TxImport::Majuscules(v("STATUT"));
    if (!statut.isEmpty()) {
        // Compared after upper-casing, so "Entreprise" is accepted; another word refuses the line
        // instead of reaching the record.
        if (statut != QLatin1String("PARTICULIER") && statut != QLatin1String("ENTREPRISE")
            && statut != QLatin1String("ADMINISTRATION"))
            throw EZov(Format(Traduire(QStringLiteral("statut « %s » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)")),
                              {statut}));
        tiers.Statut = statut;
    }
    TxImport::Poser(tiers.CodeApe, v("CODE_APE"));
    TxImport::Poser(tiers.Iban, TxImport::Majuscules(SansBlancs(v("IBAN"))));
    TxImport::Poser(tiers.Bic, TxImport::Majuscules(SansBlancs(v("BIC"))));
    tiers.Actif = v.OuiNon("ACTIF", tiers.Actif);

    const QString telephone = v("TELEPHONE"), portable = v("PORTABLE"), email = v("EMAIL");
    const QString telecopie = v("TELECOPIE"), site = v("SITE_INTERNET"), contact = v("CONTACT");
    const bool donne = !telephone.isEmpty() || !portable.isEmpty() || !email.isEmpty() || !telecopie.isEmpty()
        || !site.isEmpty() || !contact.isEmpty();
    // Without this exit, a line with no contact details would add an empty contact to the party.
    if (!donne)
        return;
    if (tiers.Contacts.isEmpty()) {
        TxContactTiers k;
        k.Vider();
        // The address was filled above, so a contact without a name takes the NOM of this same
        // line when there is one.
        k.Nom = contact.isEmpty() ? a.Nom : contact;
        k.Destination = QStringLiteral("FACTURATION");
        k.Telephone = telephone;
        k.Portable = portable;
        k.Email = email;
        k.Telecopie = telecopie;
        k.SiteInternet = site;
        k.Actif = true;
        k.Nouvelle = true;
        tiers.Contacts << k;
        return;
    }
    TxContactTiers& k = tiers.Contacts[0];
    TxImport::Poser(k.Telephone, telephone);
    TxImport::Poser(k.Portable, portable);
    TxImport::Poser(k.Email, email);
}

bool ImporterClient(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr, TxBilanImport& bilan)
{
    const TxChampsImport champs = Champs(qiClients);
    // The reader keeps references to the table, the mapping and champs, so champs has to be a
    // named local that outlives it.
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString code = v("CODE");
    const int32_t id = Existant("CLIENT", code, corr, bilan);
    // Existant has already counted the line as ignored, so it must not be counted again here.
    if (id < 0)
        return false;
    const TxFicheClient fiche = id > 0 ? TxClients::Lire(id) : NouveauClient(code);
    TxFicheTiers tiers;
    TxExtClient ext;
    // The customer record is split in two so that RemplirTiers can work on the part shared with
    // suppliers; the store takes both halves back at the save.
    TxClients::Separer(fiche, tiers, ext);
    RemplirTiers(tiers, champs, tableau, ligne, corr);

    const QString famille = v("FAMILLE");
    if (!famille.isEmpty()) {
        // An unknown family refuses the line; this importer does not create one.
        if (!TxFamillesClient::Existe(famille))
            throw EZov(Format(Traduire(QStringLiteral("famille de clients « %s » inconnue")), {famille}));
        ext.Famille = famille;
    }
    TxImport::Poser(ext.ModeReglement, v("MODE_REGLEMENT"));
    ext.Remise = v.Nombre("REMISE", ext.Remise);
    const QString nature = TxImport::Majuscules(v("NATURE"));
    if (!nature.isEmpty()) {
        if (nature != QLatin1String("CLIENT") && nature != QLatin1String("PROSPECT"))
            throw EZov(Format(Traduire(QStringLiteral("nature « %s » inconnue (CLIENT ou PROSPECT)")), {nature}));
        ext.Nature = nature;
    }
    TxImport::Poser(ext.TypeTarif, v("TYPE_TARIF"));
    TxImport::Poser(ext.CategorieVente, v("CATEGORIE_VENTE"));
    TxImport::Poser(ext.SecteurGeo, v("SECTEUR_GEO"));
    const QString representant = v("REPRESENTANT");
    if (!representant.isEmpty()) {
        // The line gives a code but the record holds an id. Representatives are parties too, found
        // under their own type.
        const int32_t r = IdTiers("REPRESENTANT", representant);
        if (r <= 0)
            throw EZov(Format(Traduire(QStringLiteral("représentant « %s » inconnu")), {representant}));
        ext.IdRepresentant = r;
    }
    ext.Escompte = v.Nombre("ESCOMPTE", ext.Escompte);
    TxImport::Poser(ext.CompteComptable, v("COMPTE_COMPTABLE"));
    TxImport::Poser(ext.CompteAcompte, v("COMPTE_ACOMPTE"));
    ext.EncoursAutorise = v.Montant("ENCOURS_AUTORISE", ext.EncoursAutorise);
    ext.FraisFacturation = v.Montant("FRAIS_FACTURATION", ext.FraisFacturation);
    ext.MontantPort = v.Montant("MONTANT_PORT", ext.MontantPort);
    ext.SeuilFrancoPort = v.Montant("SEUIL_FRANCO", ext.SeuilFrancoPort);
    ext.ExclureRelances = v.OuiNon("EXCLURE_RELANCES", ext.ExclureRelances);
    ext.ExclureMailing = v.OuiNon("EXCLURE_MAILING", ext.ExclureMailing);
    // The lambda captures by reference, which holds because Enregistrer runs it before returning.
    // Passing id > 0 selects the updated or the created count.
    return Enregistrer(qiClients, champs, tableau, ligne, corr, tiers, id > 0, bilan,
                       [&] { return TxClients::Enregistrer(tiers, ext); });
}

// Same path as ImporterClient, except that the supplier store hands over the shared part and the
// extension already separate, so there is nothing to split.
bool ImporterFournisseur(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                         TxBilanImport& bilan)
{
    const TxChampsImport champs = Champs(qiFournisseurs);
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString code = v("CODE");
    const int32_t id = Existant("FOURNISSEUR", code, corr, bilan);
    if (id < 0)
        return false;
    TxFicheTiers tiers;
    TxExtFournisseur ext;
    if (id > 0)
        TxFournisseurs::Lire(id, tiers, ext);
    else {
        TxFournisseurs::Nouveau(tiers, ext);
        // Comes after Nouveau, so the line's code replaces whatever code the new record holds; a
        // blank one leaves it.
        if (!code.isEmpty())
            tiers.Code = code;
    }
    RemplirTiers(tiers, champs, tableau, ligne, corr);
    TxImport::Poser(ext.Famille, v("FAMILLE"));
    TxImport::Poser(ext.ModeReglement, v("MODE_REGLEMENT"));
    TxImport::Poser(ext.CategorieAchat, v("CATEGORIE_ACHAT"));
    TxImport::Poser(ext.CompteComptable, v("COMPTE_COMPTABLE"));
    TxImport::Poser(ext.CompteAcompte, v("COMPTE_ACOMPTE"));
    TxImport::Poser(ext.ReferenceChezLui, v("REFERENCE_CHEZ_LUI"));
    ext.MontantPort = v.Montant("MONTANT_PORT", ext.MontantPort);
    ext.SeuilFrancoPort = v.Montant("SEUIL_FRANCO", ext.SeuilFrancoPort);
    ext.MontantMiniCde = v.Montant("MONTANT_MINI_CDE", ext.MontantMiniCde);
    ext.FraisFacturation = v.Montant("FRAIS_FACTURATION", ext.FraisFacturation);
    ext.EncoursAutorise = v.Montant("ENCOURS_AUTORISE", ext.EncoursAutorise);
    // Whole days, halves to even: a value of 2.5 gives 2 and 3.5 gives 4.
    ext.DelaiLivraison = v.Jours("DELAI_LIVRAISON", ext.DelaiLivraison);
    ext.RemiseNegociee = v.Nombre("REMISE_NEGOCIEE", ext.RemiseNegociee);
    ext.EscompteNegocie = v.Nombre("ESCOMPTE_NEGOCIE", ext.EscompteNegocie);
    return Enregistrer(qiFournisseurs, champs, tableau, ligne, corr, tiers, id > 0, bilan,
                       [&] { return TxFournisseurs::Enregistrer(tiers, ext); });
}

} // namespace TxImport

} // namespace zov
