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

#include <QLocale>

namespace zov {

namespace {

QString Majuscules(const QString& texte) { return QLocale().toUpper(texte); }

QString SansBlancs(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (const QChar c : texte)
        if (!c.isSpace())
            r += c;
    return r;
}

int32_t IdTiers(const char* type, const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = '%1' AND CODE = ?")
                                          .arg(QLatin1String(type)),
                                      {code}, 0);
}

// A new customer as TxClients::Nouveau makes it, under the line's code: a
// line that names its code never pays the scan for the next free one.
TxFicheClient NouveauClient(const QString& code)
{
    if (code.isEmpty())
        return TxClients::Nouveau();
    TxFicheClient c;
    c.Vider();
    c.Code = code;
    TxAdresseTiers a;
    a.Vider();
    a.Ordre = 1;
    a.FacturationPrincipale = true;
    a.LivraisonPrincipale = true;
    a.Nouvelle = true;
    a.Pays = TxTiers::PaysSociete();
    c.Adresses << a;
    return c;
}

int AdresseFacturation(const TxFicheTiers& tiers)
{
    const int i = tiers.IndexFacturationPrincipale();
    return i >= 0 ? i : 0;
}

void ExigerNom(const TxFicheTiers& tiers)
{
    if (tiers.Adresses.isEmpty() || Rogner(tiers.Adresses[AdresseFacturation(tiers)].Nom).isEmpty())
        throw EZov(Traduire(QStringLiteral("le nom manque")));
}

void EcrireZones(const char* emplacement, int32_t id, const QVector<TxZone>& zones, const QVariantList& valeurs)
{
    if (!zones.isEmpty())
        TxZones::Ecrire(QLatin1String(emplacement), id, zones, valeurs);
}

} // namespace

namespace TxImport {

void RemplirTiers(TxFicheTiers& tiers, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                  const TxCorrespondanceImport& corr)
{
    const TxLigneImport v(tableau, ligne, corr, champs);
    if (tiers.Adresses.isEmpty()) {
        TxAdresseTiers a;
        a.Vider();
        a.Ordre = 1;
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;
        a.Nouvelle = true;
        tiers.Adresses << a;
    }
    TxAdresseTiers& a = tiers.Adresses[AdresseFacturation(tiers)];
    const auto poser = [](QString& cible, const QString& valeur) {
        if (!valeur.isEmpty())
            cible = valeur;
    };
    poser(a.Nom, v("NOM"));
    poser(a.Adresse, v("ADRESSE"));
    poser(a.CodePostal, v("CODE_POSTAL"));
    poser(a.Ville, v("VILLE"));
    poser(a.Pays, Majuscules(v("PAYS")));

    const QString siret = v("SIRET");
    if (!siret.isEmpty()) {
        tiers.Identifiant = siret;
        if (tiers.TypeIdentifiant == 0)
            tiers.TypeIdentifiant = 1;
    }
    const QString tva = v("NUMERO_TVA");
    if (!tva.isEmpty()) {
        tiers.NumeroTva = tva;
        tiers.AssujettiTva = true;
    }
    poser(tiers.Note, v("NOTE"));
    const QString statut = Majuscules(v("STATUT"));
    if (!statut.isEmpty()) {
        if (statut != QLatin1String("PARTICULIER") && statut != QLatin1String("ENTREPRISE")
            && statut != QLatin1String("ADMINISTRATION"))
            throw EZov(Format(Traduire(QStringLiteral("statut « %s » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)")),
                              {statut}));
        tiers.Statut = statut;
    }
    poser(tiers.CodeApe, v("CODE_APE"));
    poser(tiers.Iban, Majuscules(SansBlancs(v("IBAN"))));
    poser(tiers.Bic, Majuscules(SansBlancs(v("BIC"))));
    tiers.Actif = v.OuiNon("ACTIF", tiers.Actif);

    const QString telephone = v("TELEPHONE"), portable = v("PORTABLE"), email = v("EMAIL");
    const QString telecopie = v("TELECOPIE"), site = v("SITE_INTERNET"), contact = v("CONTACT");
    const bool donne = !telephone.isEmpty() || !portable.isEmpty() || !email.isEmpty() || !telecopie.isEmpty()
        || !site.isEmpty() || !contact.isEmpty();
    if (!donne)
        return;
    if (tiers.Contacts.isEmpty()) {
        TxContactTiers k;
        k.Vider();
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
    poser(k.Telephone, telephone);
    poser(k.Portable, portable);
    poser(k.Email, email);
}

bool ImporterClient(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr, TxBilanImport& bilan)
{
    const TxChampsImport champs = Champs(qiClients);
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString code = v("CODE");
    const int32_t id = code.isEmpty() ? 0 : IdTiers("CLIENT", code);
    if (id > 0 && !corr.MettreAJour) {
        ++bilan.NbIgnorees;
        return false;
    }
    const TxFicheClient fiche = id > 0 ? TxClients::Lire(id) : NouveauClient(code);
    TxFicheTiers tiers;
    TxExtClient ext;
    TxClients::Separer(fiche, tiers, ext);
    RemplirTiers(tiers, champs, tableau, ligne, corr);

    const QString famille = v("FAMILLE");
    if (!famille.isEmpty()) {
        if (!TxFamillesClient::Existe(famille))
            throw EZov(Format(Traduire(QStringLiteral("famille de clients « %s » inconnue")), {famille}));
        ext.Famille = famille;
    }
    const auto poser = [](QString& cible, const QString& valeur) {
        if (!valeur.isEmpty())
            cible = valeur;
    };
    poser(ext.ModeReglement, v("MODE_REGLEMENT"));
    ext.Remise = v.Nombre("REMISE", ext.Remise);
    const QString nature = Majuscules(v("NATURE"));
    if (!nature.isEmpty()) {
        if (nature != QLatin1String("CLIENT") && nature != QLatin1String("PROSPECT"))
            throw EZov(Format(Traduire(QStringLiteral("nature « %s » inconnue (CLIENT ou PROSPECT)")), {nature}));
        ext.Nature = nature;
    }
    poser(ext.TypeTarif, v("TYPE_TARIF"));
    poser(ext.CategorieVente, v("CATEGORIE_VENTE"));
    poser(ext.SecteurGeo, v("SECTEUR_GEO"));
    const QString representant = v("REPRESENTANT");
    if (!representant.isEmpty()) {
        const int32_t r = IdTiers("REPRESENTANT", representant);
        if (r <= 0)
            throw EZov(Format(Traduire(QStringLiteral("représentant « %s » inconnu")), {representant}));
        ext.IdRepresentant = r;
    }
    ext.Escompte = v.Nombre("ESCOMPTE", ext.Escompte);
    poser(ext.CompteComptable, v("COMPTE_COMPTABLE"));
    poser(ext.CompteAcompte, v("COMPTE_ACOMPTE"));
    ext.EncoursAutorise = v.Montant("ENCOURS_AUTORISE", ext.EncoursAutorise);
    ext.FraisFacturation = v.Montant("FRAIS_FACTURATION", ext.FraisFacturation);
    ext.MontantPort = v.Montant("MONTANT_PORT", ext.MontantPort);
    ext.SeuilFrancoPort = v.Montant("SEUIL_FRANCO", ext.SeuilFrancoPort);
    ext.ExclureRelances = v.OuiNon("EXCLURE_RELANCES", ext.ExclureRelances);
    ext.ExclureMailing = v.OuiNon("EXCLURE_MAILING", ext.ExclureMailing);
    ExigerNom(tiers);

    QVector<TxZone> zones;
    QVariantList valeurs;
    ValeursZones(qiClients, champs, tableau, ligne, corr, zones, valeurs);
    const int32_t enregistre = TxClients::Enregistrer(tiers, ext);
    EcrireZones("CLIENT", enregistre, zones, valeurs);
    ++(id > 0 ? bilan.NbMisesAJour : bilan.NbCreees);
    return true;
}

bool ImporterFournisseur(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                         TxBilanImport& bilan)
{
    const TxChampsImport champs = Champs(qiFournisseurs);
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString code = v("CODE");
    const int32_t id = code.isEmpty() ? 0 : IdTiers("FOURNISSEUR", code);
    if (id > 0 && !corr.MettreAJour) {
        ++bilan.NbIgnorees;
        return false;
    }
    TxFicheTiers tiers;
    TxExtFournisseur ext;
    if (id > 0)
        TxFournisseurs::Lire(id, tiers, ext);
    else {
        TxFournisseurs::Nouveau(tiers, ext);
        if (!code.isEmpty())
            tiers.Code = code;
    }
    RemplirTiers(tiers, champs, tableau, ligne, corr);

    const auto poser = [](QString& cible, const QString& valeur) {
        if (!valeur.isEmpty())
            cible = valeur;
    };
    poser(ext.Famille, v("FAMILLE"));
    poser(ext.ModeReglement, v("MODE_REGLEMENT"));
    poser(ext.CategorieAchat, v("CATEGORIE_ACHAT"));
    poser(ext.CompteComptable, v("COMPTE_COMPTABLE"));
    poser(ext.CompteAcompte, v("COMPTE_ACOMPTE"));
    poser(ext.ReferenceChezLui, v("REFERENCE_CHEZ_LUI"));
    ext.MontantPort = v.Montant("MONTANT_PORT", ext.MontantPort);
    ext.SeuilFrancoPort = v.Montant("SEUIL_FRANCO", ext.SeuilFrancoPort);
    ext.MontantMiniCde = v.Montant("MONTANT_MINI_CDE", ext.MontantMiniCde);
    ext.FraisFacturation = v.Montant("FRAIS_FACTURATION", ext.FraisFacturation);
    ext.EncoursAutorise = v.Montant("ENCOURS_AUTORISE", ext.EncoursAutorise);
    ext.DelaiLivraison = v.Jours("DELAI_LIVRAISON", ext.DelaiLivraison);
    ext.RemiseNegociee = v.Nombre("REMISE_NEGOCIEE", ext.RemiseNegociee);
    ext.EscompteNegocie = v.Nombre("ESCOMPTE_NEGOCIE", ext.EscompteNegocie);
    ExigerNom(tiers);

    QVector<TxZone> zones;
    QVariantList valeurs;
    ValeursZones(qiFournisseurs, champs, tableau, ligne, corr, zones, valeurs);
    const int32_t enregistre = TxFournisseurs::Enregistrer(tiers, ext);
    EcrireZones("FOURNISSEUR", enregistre, zones, valeurs);
    ++(id > 0 ? bilan.NbMisesAJour : bilan.NbCreees);
    return true;
}

} // namespace TxImport

} // namespace zov
