/*
 * Creates the reference records a sample set describes: depots, gammes, representatives, carriers,
 * families, suppliers and customers. For each entry whose code is free, a default record is taken
 * from its data class, overlaid with the keys of the set and saved; a code already in use is
 * skipped, its record left as it is. Apart from families, which are cited by code, the new ids are
 * noted in TxJeuExemple under a kind prefix so that later entries can refer to them.
 * Representatives therefore come before client families, and depots, carriers and families before
 * customers.
 */
#include "maintenance/TiersExemple.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Identite.h"
#include "data/catalogue/Gammes.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/Representants.h"
#include "data/reference/Tiers.h"
#include "data/reference/Transporteurs.h"
#include "einvoice/AdressesFe.h"
#include "maintenance/JeuExemple.h"

namespace zov {

namespace {

// Callers pass the record's present value as "defaut" where a missing key is to leave the default
// record's choice in place.
QString Texte(const QJsonObject& o, const char* cle, const QString& defaut = {})
{
    return JsonTexte(o, QString::fromLatin1(cle), defaut);
}

// The first address of a new party, which its creation always gives.
TxAdresseTiers& PremiereAdresse(TxFicheTiers& f)
{
    // A record that already has an address gets that one back, so repeated calls work on the same
    // address.
    if (f.Adresses.isEmpty()) {
        TxAdresseTiers a;
        a.Vider();
        a.Nouvelle = true;
        a.Ordre = 1;
        // Main address for both billing and delivery, until a separate delivery address takes the
        // second part over.
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;
        f.Adresses.append(a);
    }
    // A reference into the list, good until an address is appended.
    return f.Adresses.first();
}

// What representatives, carriers, suppliers and customers share.
void LireTiers(TxFicheTiers& f, const QJsonObject& e)
{
    f.Code = Texte(e, "code");
    // The address keys lie in the party's own object, beside its code, not in a nested one.
    TxTiersExemple::LireAdresse(PremiereAdresse(f), e);
}

// A status given in the set, with the scheme and VAT flag that follow it as
// on the record form: a private person is scheme 7, not subject to VAT.
void LireStatut(TxFicheTiers& f, const QJsonObject& e)
{
    const QString statut = Texte(e, "statut");
    // Without a status, the record keeps the scheme and VAT flag of its creation.
    if (statut.isEmpty())
        return;
    // The rule is given the record's present scheme and VAT flag with the new status, and told
    // that the status is what changed; its three answers are then written back together.
    TxEtatIdentite etat;
    etat.Statut = statut;
    etat.TypeIdentifiant = f.TypeIdentifiant;
    etat.AssujettiTva = f.AssujettiTva;
    const TxEtatIdentite r = AccorderIdentite(etat, aiStatut, {}, QString());
    f.Statut = r.Statut;
    f.TypeIdentifiant = r.TypeIdentifiant;
    f.AssujettiTva = r.AssujettiTva;
}

// A SIREN given in the set is the party's identifier (type 1).
void LireIdentifiant(TxFicheTiers& f, const QJsonObject& e)
{
    const QString siren = Texte(e, "siren");
    if (siren.isEmpty())
        return;
    // Replaces the scheme that a status may have set, so this is called after LireStatut where
    // both are used.
    f.TypeIdentifiant = 1;
    f.Identifiant = siren;
}

// The customer's e-invoicing addresses, through the rules of their holder.
void PoserAdressesFe(int32_t idTiers, const QJsonObject& e)
{
    // Needs the id of a saved party, so it runs after the customer's own saving.
    JsonChaqueObjet(e, QStringLiteral("adresses_fe"), [&](const QJsonObject& o) {
        TxAdresseFe a;
        a.IdTiers = idTiers;
        a.Adresse = Texte(o, "adresse");
        a.TypeAdresse = Texte(o, "type");
        a.Schema = Texte(o, "schema", QStringLiteral("0225"));
        a.Libelle = Texte(o, "libelle");
        a.ParDefaut = JsonBooleen(o, QStringLiteral("par_defaut"), false);
        const int32_t id = TxAdressesFe::Enregistrer(a);
        // Made the default in a second step, since PoserParDefaut works on the id that saving
        // returns.
        if (a.ParDefaut)
            TxAdressesFe::PoserParDefaut(id);
    });
}

void LireContacts(TxFicheTiers& f, const QJsonObject& e)
{
    // The contact of the set replaces the whole list of the record; without "contact" the list
    // stays as created.
    if (const TxObjetJson c = JsonObjet(e, QStringLiteral("contact")))
        f.Contacts = {TxTiersExemple::LireContact(*c)};
}

} // namespace

// A missing key leaves what the address already holds, which lets a caller fill in a value
// beforehand. The country is the exception: without its key it becomes "FR", whatever was there.
void TxTiersExemple::LireAdresse(TxAdresseTiers& a, const QJsonObject& o)
{
    a.Civilite = Texte(o, "civilite", a.Civilite);
    a.Nom = Texte(o, "nom", a.Nom);
    a.Adresse = Texte(o, "adresse", a.Adresse);
    a.CodePostal = Texte(o, "code_postal", a.CodePostal);
    a.Ville = Texte(o, "ville", a.Ville);
    a.Pays = Texte(o, "pays", QStringLiteral("FR"));
}

// Starts from an emptied contact marked active and new; missing keys give empty fields.
TxContactTiers TxTiersExemple::LireContact(const QJsonObject& o)
{
    TxContactTiers c;
    c.Vider();
    c.Actif = true;
    c.Nouvelle = true;
    c.Civilite = Texte(o, "civilite");
    c.Nom = Texte(o, "nom");
    c.Fonction = Texte(o, "fonction");
    c.Email = Texte(o, "email");
    c.Telephone = Texte(o, "telephone");
    c.Portable = Texte(o, "portable");
    return c;
}

// Builds a third-party account from a root and the party's code, keeping the letters A to Z and
// digits of the uppercased code. "411" and "cli-007" give "411CLI007", cut to "411CLI00" if
// accounts have 8 characters. Accented letters, spaces and signs are dropped.
QString TxTiersExemple::CompteTiers(const QString& racine, const QString& code)
{
    QString r = racine;
    for (const QChar ch : code.toUpper())
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            r += ch;
    // The length is asked for the root, and the cut falls on the end of the code, so the root
    // stays in front.
    return r.left(TxPreferences::LongueurCompte(racine));
}

// Adds the depots of the set and logs how many were created. The entry function answers false for
// a code already there, so that it is not counted.
void TxTiersExemple::PoserDepots(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Dépôts : %d"), JsonPourChaque(jeu, QStringLiteral("depots"), [](const QJsonObject& e) {
        if (TxDepots::CodeExiste(Texte(e, "code"), 0))
            return false;
        TxDepot d = TxDepots::Nouveau();
        d.Code = Texte(e, "code");
        d.Libelle = Texte(e, "libelle");
        d.Adresse = Texte(e, "adresse");
        d.CodePostal = Texte(e, "code_postal");
        d.Ville = Texte(e, "ville");
        d.Pays = Texte(e, "pays", QStringLiteral("FR"));
        d.Responsable = Texte(e, "responsable");
        // A depot of the set does not claim the place of main depot.
        d.Principal = false;
        d.Actif = true;
        // Saving returns the id, noted under the code for the customers and documents that cite
        // this depot.
        TxJeuExemple::NoterReference(QStringLiteral("DEP"), d.Code, TxDepots::Enregistrer(d));
        return true;
    }));
}

// Adds the gammes with their values. Both a gamme and a value without a name take their code as
// name.
void TxTiersExemple::PoserGammes(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Gammes : %d"), JsonPourChaque(jeu, QStringLiteral("gammes"), [](const QJsonObject& e) {
        if (TxGammes::CodeExiste(Texte(e, "code"), 0))
            return false;
        TxGamme g = TxGammes::Nouvelle();
        g.Code = Texte(e, "code");
        g.Nom = Texte(e, "nom", g.Code);
        // Emptied so that the gamme holds the values of the set and nothing from the default
        // record.
        g.Lignes.clear();
        JsonChaqueObjet(e, QStringLiteral("valeurs"), [&](const QJsonObject& o) {
            TxLigneGamme l;
            l.Code = Texte(o, "code");
            l.Nom = Texte(o, "nom", l.Code);
            g.Lignes.append(l);
        });
        TxJeuExemple::NoterReference(QStringLiteral("GAM"), g.Code, TxGammes::Enregistrer(g));
        return true;
    }));
}

// Adds the representatives, then the carriers, in two counted passes. They share the reading of
// code, address and contact; a carrier has an extension record besides.
void TxTiersExemple::PoserRepresentants(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Représentants : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("representants"), [](const QJsonObject& e) {
                                        if (TxRepresentants::CodePris(Texte(e, "code"), 0))
                                            return false;
                                        TxFicheTiers f = TxRepresentants::Nouveau();
                                        LireTiers(f, e);
                                        LireContacts(f, e);
                                        TxJeuExemple::NoterReference(QStringLiteral("REP"), f.Code, TxRepresentants::Enregistrer(f));
                                        return true;
                                    }));
    TxJeuExemple::JournaliserNombre(QStringLiteral("Transporteurs : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("transporteurs"), [](const QJsonObject& e) {
                                        if (TxTransporteurs::CodePris(Texte(e, "code"), 0))
                                            return false;
                                        TxFicheTiers f;
                                        TxExtTransporteur x;
                                        // Fills both halves of the carrier, the party's card and
                                        // its own extension, which are later saved together.
                                        TxTransporteurs::Nouveau(f, x);
                                        LireTiers(f, e);
                                        LireContacts(f, e);
                                        // Without "grille", the rate grid chosen by Nouveau stays.
                                        x.CodeGrille = Texte(e, "grille", x.CodeGrille);
                                        TxJeuExemple::NoterReference(QStringLiteral("TRA"), f.Code, TxTransporteurs::Enregistrer(f, x));
                                        return true;
                                    }));
}

// Adds the families of articles, customers and suppliers. Their ids are not noted, because
// articles and parties name a family by its code, and so does a child its parent.
void TxTiersExemple::PoserFamilles(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Familles d'articles : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("familles_articles"), [](const QJsonObject& e) {
                                        if (TxFamillesArticle::Existe(Texte(e, "code")))
                                            return false;
                                        TxFamilleArticle f = TxFamillesArticle::Nouveau();
                                        f.Code = Texte(e, "code");
                                        f.Libelle = Texte(e, "libelle");
                                        f.CodeParent = Texte(e, "parent");
                                        TxFamillesArticle::Enregistrer(f);
                                        return true;
                                    }));
    TxJeuExemple::JournaliserNombre(QStringLiteral("Familles de clients : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("familles_clients"), [](const QJsonObject& e) {
                                        if (TxFamillesClient::Existe(Texte(e, "code")))
                                            return false;
                                        TxFamilleClient f = TxFamillesClient::Nouveau();
                                        f.Code = Texte(e, "code");
                                        f.Libelle = Texte(e, "libelle");
                                        f.CodeParent = Texte(e, "parent");
                                        // What a family holds here passes to its customers in
                                        // PoserTiers, unless the customer's own entry says
                                        // otherwise.
                                        f.TypeTarif = Texte(e, "type_tarif", f.TypeTarif);
                                        f.CategorieVente = Texte(e, "categorie", f.CategorieVente);
                                        f.ModeReglement = Texte(e, "mode_reglement", f.ModeReglement);
                                        f.SecteurGeo = Texte(e, "secteur", f.SecteurGeo);
                                        // Resolved by code, which is why PoserRepresentants goes
                                        // before this.
                                        f.IdRepresentant = TxJeuExemple::Reference(QStringLiteral("REP"), Texte(e, "representant"), false);
                                        TxFamillesClient::Enregistrer(f);
                                        return true;
                                    }));
    TxJeuExemple::JournaliserNombre(QStringLiteral("Familles de fournisseurs : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("familles_fournisseurs"), [](const QJsonObject& e) {
                                        if (TxFamillesFournisseur::Existe(Texte(e, "code")))
                                            return false;
                                        TxFamilleFournisseur f = TxFamillesFournisseur::Nouveau();
                                        f.Code = Texte(e, "code");
                                        f.Libelle = Texte(e, "libelle");
                                        f.CodeParent = Texte(e, "parent");
                                        TxFamillesFournisseur::Enregistrer(f);
                                        return true;
                                    }));
}

// Adds the suppliers, then the customers, whose values come from three layers: the default record,
// the family, and the entry itself. The families, representatives, carriers and depots they cite
// have to be in place before.
void TxTiersExemple::PoserTiers(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Fournisseurs : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("fournisseurs"), [](const QJsonObject& e) {
                                        if (TxFournisseurs::CodePris(Texte(e, "code"), 0))
                                            return false;
                                        TxFicheTiers f;
                                        TxExtFournisseur x;
                                        TxFournisseurs::Nouveau(f, x);
                                        // First, as the account built further down uses the code
                                        // it reads.
                                        LireTiers(f, e);
                                        f.NumeroTva = Texte(e, "tva");
                                        LireIdentifiant(f, e);
                                        LireContacts(f, e);
                                        x.Famille = Texte(e, "famille", x.Famille);
                                        // Without "compte", the account is made from root 401 and
                                        // the supplier's code: "FRN-01" gives "401FRN01" before
                                        // the cut to length.
                                        x.CompteComptable = Texte(e, "compte", CompteTiers(QStringLiteral("401"), f.Code));
                                        x.ModeReglement = Texte(e, "mode_reglement", x.ModeReglement);
                                        // From here a missing key leaves the terms that Nouveau
                                        // gave: delay, carriage, carriage-free threshold and
                                        // discount.
                                        x.DelaiLivraison = JsonEntier(e, QStringLiteral("delai"), x.DelaiLivraison);
                                        x.MontantPort = JsonMonnaie(e, QStringLiteral("port"), x.MontantPort);
                                        x.SeuilFrancoPort = JsonMonnaie(e, QStringLiteral("franco"), x.SeuilFrancoPort);
                                        x.RemiseNegociee = JsonNombre(e, QStringLiteral("remise"), x.RemiseNegociee);
                                        TxJeuExemple::NoterReference(QStringLiteral("FOU"), f.Code, TxFournisseurs::Enregistrer(f, x));
                                        return true;
                                    }));
    TxJeuExemple::JournaliserNombre(QStringLiteral("Clients : %d"), JsonPourChaque(jeu, QStringLiteral("clients"), [](const QJsonObject& e) {
        if (TxClients::CodePris(Texte(e, "code"), 0))
            return false;
        TxFicheClient c = TxClients::Nouveau();
        LireTiers(c, e);
        // The status goes before the SIREN read below, whose scheme 1 must have the last word on
        // the identifier's type.
        LireStatut(c, e);
        c.NumeroTva = Texte(e, "tva");
        LireIdentifiant(c, e);
        c.Nature = Texte(e, "nature", c.Nature);
        c.Famille = Texte(e, "famille", c.Famille);
        if (!c.Famille.isEmpty()) {
            // Read back from storage, so the family must have been saved before its customers.
            const TxFamilleClient f = TxFamillesClient::Lire(c.Famille);
            // Values the family leaves empty do not wipe those of the default record. With tariff
            // "A" on the family, the customer gets "A", or "B" if its own entry says "B" further
            // down.
            if (!f.TypeTarif.isEmpty())
                c.TypeTarif = f.TypeTarif;
            if (!f.CategorieVente.isEmpty())
                c.CategorieVente = f.CategorieVente;
            if (!f.ModeReglement.isEmpty())
                c.ModeReglement = f.ModeReglement;
            if (!f.SecteurGeo.isEmpty())
                c.SecteurGeo = f.SecteurGeo;
            if (f.IdRepresentant > 0)
                c.IdRepresentant = f.IdRepresentant;
            // The set has no key for these charges on the customer, so they come from the family
            // or the default record.
            if (!f.FraisFacturation.EstNul())
                c.FraisFacturation = f.FraisFacturation;
        }
        // From here the customer's own keys override the family's values, which serve as defaults;
        // moved above the family block, they would be overwritten by it.
        c.TypeTarif = Texte(e, "type_tarif", c.TypeTarif);
        c.CategorieVente = Texte(e, "categorie", c.CategorieVente);
        // Last resort, when neither the default record, the family nor the entry gave a sales
        // category.
        if (c.CategorieVente.isEmpty())
            c.CategorieVente = QStringLiteral("FR");
        c.CompteComptable = Texte(e, "compte", CompteTiers(QStringLiteral("411"), c.Code));
        c.ModeReglement = Texte(e, "mode_reglement", c.ModeReglement);
        c.SecteurGeo = Texte(e, "secteur", c.SecteurGeo);
        // The key's presence is tested first, so that an entry without a representative keeps the
        // family's one.
        if (JsonPresent(e, QStringLiteral("representant")))
            c.IdRepresentant = TxJeuExemple::Reference(QStringLiteral("REP"), Texte(e, "representant"), false);
        c.IdTransporteur = TxJeuExemple::Reference(QStringLiteral("TRA"), Texte(e, "transporteur"), false);
        c.IdClasseurDefaut = TxJeuExemple::Reference(QStringLiteral("CLS"), Texte(e, "classeur"), false);
        c.IdDepotDefaut = TxJeuExemple::Reference(QStringLiteral("DEP"), Texte(e, "depot"), false);
        c.RemisePied = JsonNombre(e, QStringLiteral("remise_pied"), c.RemisePied);
        c.EscomptePied = JsonNombre(e, QStringLiteral("escompte_pied"), c.EscomptePied);
        c.EncoursAutorise = JsonMonnaie(e, QStringLiteral("encours"), c.EncoursAutorise);
        c.MontantPort = JsonMonnaie(e, QStringLiteral("port"), c.MontantPort);
        c.SeuilFrancoPort = JsonMonnaie(e, QStringLiteral("franco"), c.SeuilFrancoPort);
        // A separate delivery address becomes the second address of the record; without it the
        // first serves for both uses.
        if (const TxObjetJson l = JsonObjet(e, QStringLiteral("livraison"))) {
            TxAdresseTiers a;
            a.Vider();
            a.Nouvelle = true;
            a.Ordre = 2;
            // Put in before LireAdresse, which keeps it when the delivery object gives no name of
            // its own.
            a.Nom = PremiereAdresse(c).Nom;
            LireAdresse(a, *l);
            a.LivraisonPrincipale = true;
            // The delivery role moves from the first address to the new one, so that the two do
            // not both claim it; the first stays the billing address.
            PremiereAdresse(c).LivraisonPrincipale = false;
            c.Adresses.append(a);
        }
        LireContacts(c, e);
        // Saved with its addresses and contact in place; the id returned is then needed both for
        // the reference and for the e-invoicing addresses.
        const int32_t id = TxClients::Enregistrer(c);
        TxJeuExemple::NoterReference(QStringLiteral("CLI"), c.Code, id);
        PoserAdressesFe(id, e);
        return true;
    }));
}

} // namespace zov
