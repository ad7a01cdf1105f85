/*
 * Describes what can be imported for each kind of data and works out which file column feeds which
 * field. Champs assembles the field catalogue; Deviner matches its synonyms with the folded
 * headings of the file's first row; a chosen mapping can be stored in the settings and restored
 * for a file with the same headings. A mapping is a set of parallel lists indexed like the
 * catalogue, so catalogue, mapping and stored text all depend on the same field order. Normaliser
 * serves both the guessing and the signature, so changing it affects matches and stored keys
 * alike.
 */
#include "screens/30-exchange/data/Import.h"

#include "screens/30-exchange/data/ImportRorade.h"
#include "screens/30-exchange/data/ImportVehicules.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Zones.h"

#include <QStringView>

namespace zov {

namespace {

// Goes through ChampsDe so that literal rows get the same decoding and translation as the other
// catalogues.
void Ajouter(TxChampsImport& r, std::initializer_list<TxLigneCatalogue> lignes) { r << TxImport::ChampsDe(lignes); }

// Shared by customers and suppliers; only NOM is mandatory.
void AjouterTiers(TxChampsImport& r)
{
    // Order matters: Deviner serves the fields from first to last, and an earlier field claims a
    // heading before a later one sees it. Synonyms are compared as written with headings already
    // folded by Normaliser, so one typed with a capital or an é would never match.
    Ajouter(r, {
        {"CODE", "Code", false, "code;reference;ref;code client;code fournisseur;identifiant;id;numero;n"},
        {"NOM", "Nom ou raison sociale", true, "nom;raison sociale;societe;client;fournisseur;name;denomination;tiers"},
        {"STATUT", "Statut (PARTICULIER, ENTREPRISE, ADMINISTRATION)", false, "statut;status;type de tiers;qualite"},
        {"ADRESSE", "Adresse", false, "adresse;rue;address;adresse 1;adresse1"},
        {"CODE_POSTAL", "Code postal", false, "code postal;cp;zip;postal"},
        {"VILLE", "Ville", false, "ville;city;commune;localite"},
        {"PAYS", "Pays (code ISO)", false, "pays;country;iso"},
        {"TELEPHONE", "Téléphone", false, "telephone;tel;phone;fixe"},
        {"PORTABLE", "Portable", false, "portable;mobile;gsm;cellulaire"},
        {"TELECOPIE", "Télécopie", false, "fax;telecopie;telecopieur"},
        {"EMAIL", "E-mail", false, "email;e-mail;courriel;mail;mel"},
        {"SITE_INTERNET", "Site internet", false, "site;site internet;site web;web;www;url"},
        {"CONTACT", "Contact (nom)", false, "contact;nom du contact;interlocuteur;correspondant"},
        {"SIRET", "SIRET", false, "siret;siren;identifiant entreprise"},
        {"CODE_APE", "Code APE / NAF", false, "ape;naf;code ape;code naf;activite"},
        {"NUMERO_TVA", "N° de TVA intracommunautaire", false,
         "tva intracom;tva intracommunautaire;numero tva;n tva;vat;numero de tva"},
        {"IBAN", "IBAN", false, "iban;rib;compte bancaire"},
        {"BIC", "BIC", false, "bic;swift"},
        {"FAMILLE", "Famille (code)", false, "famille;family;categorie;groupe"},
        {"MODE_REGLEMENT", "Mode de règlement (code)", false, "mode de reglement;reglement;paiement;mode reglement"},
        {"COMPTE_COMPTABLE", "Compte comptable", false,
         "compte comptable;compte;compte general;compte 411;compte 401;compte client;compte fournisseur"},
        {"COMPTE_ACOMPTE", "Compte d'acompte", false, "compte acompte;compte d acompte;compte 419;compte 4091"},
        {"ENCOURS_AUTORISE", "En-cours autorisé", false, "encours;en-cours;encours autorise;plafond;credit autorise"},
        {"FRAIS_FACTURATION", "Frais de facturation", false, "frais de facturation;frais facturation"},
        {"MONTANT_PORT", "Montant du port", false, "port;montant port;frais de port;montant du port"},
        {"SEUIL_FRANCO", "Seuil de franco de port", false, "franco;franco de port;seuil franco"},
        {"ACTIF", "Actif (oui/non)", false, "actif;active;en service"},
        {"NOTE", "Note", false, "note;notes;commentaire;commentaires;observations;remarque"},
    });
}

// Added after the shared fields, which therefore get first pick of the headings within each pass
// of Deviner.
void AjouterClient(TxChampsImport& r)
{
    Ajouter(r, {
        {"NATURE", "Nature (CLIENT, PROSPECT)", false, "nature;prospect;client ou prospect"},
        {"TYPE_TARIF", "Type de tarif (code)", false, "tarif;type de tarif;type tarif;grille tarifaire;categorie tarifaire"},
        {"CATEGORIE_VENTE", "Catégorie de vente (code)", false, "categorie de vente;categorie vente;categorie comptable"},
        {"SECTEUR_GEO", "Secteur géographique (code)", false, "secteur;secteur geographique;zone;region"},
        {"REPRESENTANT", "Représentant (code)", false, "representant;commercial;vendeur;vrp;agent"},
        {"REMISE", "Remise %", false, "remise;discount;remise %"},
        {"ESCOMPTE", "Escompte %", false, "escompte;escompte %"},
        {"EXCLURE_RELANCES", "Exclu des relances (oui/non)", false,
         "exclure relances;pas de relance;sans relance;exclu des relances"},
        {"EXCLURE_MAILING", "Exclu des mailings (oui/non)", false,
         "exclure mailing;pas de mailing;sans mailing;exclu des mailings"},
    });
}

// Some keys and synonyms differ from the customer ones for similar data, for example
// REMISE_NEGOCIEE where customers have REMISE; the two catalogues are not built for the same
// import, so they do not compete for a heading.
void AjouterFournisseur(TxChampsImport& r)
{
    Ajouter(r, {
        {"CATEGORIE_ACHAT", "Catégorie d'achat (code)", false, "categorie d achat;categorie achat;categorie comptable"},
        {"REFERENCE_CHEZ_LUI", "Notre référence chez lui", false,
         "notre reference;reference chez lui;code client chez le fournisseur;numero client"},
        {"MONTANT_MINI_CDE", "Minimum de commande", false,
         "minimum de commande;mini commande;commande minimum;franco commande"},
        {"DELAI_LIVRAISON", "Délai de livraison (jours)", false, "delai;delai de livraison;delai livraison;lead time"},
        {"REMISE_NEGOCIEE", "Remise négociée %", false, "remise;remise negociee;discount;remise %"},
        {"ESCOMPTE_NEGOCIE", "Escompte négocié %", false, "escompte;escompte negocie;escompte %"},
    });
}

// The 44 article rows with the garage rows NATURE and ATELIER at positions
// 4 and 6.
void AjouterArticle(TxChampsImport& r)
{
    // Only the code and the label are mandatory. The rows are added in several steps because two
    // of them come from TxImportRivura and have to land at fixed places in the order.
    Ajouter(r, {
        {"CODE", "Code", true, "code;reference;ref;code article;article;sku;id"},
        {"LIBELLE", "Libellé", true, "libelle;designation;nom;description;intitule;name"},
        {"FAMILLE", "Famille (code)", false, "famille;family;categorie;groupe"},
    });
    r << TxImportRivura::ChampNature();
    Ajouter(r, {{"TYPE", "Type (UNITE, PRESTATION…)", false, "type;type article;type d article"}});
    r << TxImportRivura::ChampAtelier();
    // PRIX_VENTE_HT accepts the bare word "prix", which also occurs in the headings of other price
    // fields. Those are kept for their own field by the exact pass of Deviner, which runs before
    // any partial match.
    Ajouter(r, {
        {"CODE_BARRE", "Code-barres", false, "code-barres;code barres;code barre;ean;ean13;gencod;barcode;upc"},
        {"ACTIF", "Actif (oui/non)", false, "actif;active;en service"},
        {"GAMME1", "Gamme 1 (code)", false, "gamme;gamme 1;gamme1;taille;size"},
        {"GAMME2", "Gamme 2 (code)", false, "gamme 2;gamme2;couleur;color"},
        {"PRIX_VENTE_HT", "Prix de vente HT", false,
         "prix de vente ht;prix de vente;prix vente;pv ht;pvht;prix ht;prix;tarif;pv"},
        {"PRIX_VENTE_TTC", "Prix de vente TTC", false, "prix de vente ttc;pv ttc;pvttc;prix ttc;ttc"},
        {"COEFFICIENT", "Coefficient (prix de revient → prix de vente)", false,
         "coefficient;coef;coeff;coefficient de vente"},
        {"PRIX_ACHAT", "Prix d'achat", false, "prix d achat;prix achat;pa ht;paht;pa;achat;cout"},
        {"FRAIS", "Frais sur achat", false, "frais;frais achat;frais d achat;frais d approche"},
        {"PRIX_REVIENT", "Prix de revient de référence", false, "prix de revient;prix revient;cout de revient;pr"},
        {"VALORISATION", "Valorisation (DERPA, PAMP, FIFO, LIFO, LOT)", false,
         "valorisation;methode de valorisation;mode valorisation;methode"},
        {"TVA", "Taux de TVA (code)", false, "tva;code tva;taux tva;taux;taux de tva"},
        {"COMPTE_VENTE", "Compte de vente (pour ce taux de TVA)", false,
         "compte de vente;compte vente;compte 7;compte comptable vente;compte produit;compte 707"},
        {"COMPTE_ACHAT", "Compte d'achat (pour ce taux de TVA)", false,
         "compte d achat;compte achat;compte 6;compte comptable achat;compte charge;compte 607"},
        {"UNITE_VENTE", "Unité de vente", false, "unite;unite de vente;unite vente;unit;u"},
        {"UNITE_STOCKAGE", "Unité de stockage", false, "unite de stockage;unite stock;unite stockage"},
        {"EQUIV_STOCKAGE_VENTE", "Équivalence stockage / vente", false,
         "equivalence;equiv stockage vente;coefficient stockage;unites par vente"},
        {"COEFF_FACTURATION", "Coefficient de facturation", false,
         "coefficient de facturation;coeff facturation;coef facturation"},
        {"QTE_MINI_FACTURATION", "Quantité minimale de facturation", false,
         "quantite minimale;qte mini;mini facturation;quantite mini facturation"},
        {"GESTION_STOCK", "Géré en stock (oui/non)", false,
         "gestion stock;gere en stock;stock gere;suivi stock;en stock;stock"},
        {"STOCK_MINIMUM", "Stock minimum", false, "stock mini;stock minimum;mini;minimum;seuil"},
        {"STOCK_MAXIMUM", "Stock maximum", false, "stock maxi;stock maximum;maxi;maximum"},
        {"JOURS_PEREMPTION", "Jours avant péremption", false, "peremption;jours peremption;dlc;duree de vie;dluo"},
        {"LONGUEUR", "Longueur", false, "longueur;length;long"},
        {"LARGEUR", "Largeur", false, "largeur;width;larg"},
        {"EPAISSEUR", "Épaisseur / hauteur", false, "epaisseur;hauteur;thickness;height;haut"},
        {"POIDS_NET", "Poids net", false, "poids;poids net;weight;masse"},
        {"POIDS_BRUT", "Poids brut", false, "poids brut;brut;gross weight"},
        {"TARE", "Tare", false, "tare"},
        {"NB_PAR_COLIS", "Nombre par colis", false,
         "par colis;nb par colis;nombre par colis;colisage;pcb;unites par colis"},
        {"FACTURATION_POIDS", "Facturation au poids (POIDS_NET, POIDS_NET_QTE)", false,
         "facturation poids;facture au poids;au poids;facturation au poids"},
        {"FABRICATION_PREALABLE", "Fabrication préalable (oui/non)", false,
         "fabrication prealable;fabrication;a fabriquer"},
        {"PRESTATION_HORAIRE", "Prestation horaire (oui/non)", false, "prestation horaire;horaire;a l heure"},
        {"FOURNISSEUR", "Fournisseur principal (code)", false,
         "fournisseur;fournisseur principal;code fournisseur;supplier;fourn"},
        {"REF_FOURNISSEUR", "Référence chez le fournisseur", false,
         "reference fournisseur;ref fournisseur;ref fourn;reference fourn;code article fournisseur;supplier ref"},
        {"PRIX_ACHAT_FOURNISSEUR", "Prix d'achat chez le fournisseur", false,
         "prix achat fournisseur;pa fournisseur;tarif fournisseur;prix fournisseur"},
        {"DELAI_LIVRAISON", "Délai de livraison du fournisseur (jours)", false,
         "delai;delai de livraison;delai livraison;lead time"},
        {"MINI_COMMANDE", "Minimum de commande chez le fournisseur", false,
         "minimum de commande;mini commande;qte mini commande;moq"},
        {"DESCRIPTIF", "Descriptif", false, "descriptif;description longue;detail;details"},
        {"NOTE", "Note", false, "note;notes;commentaire;commentaires;observations;remarque"},
    });
}

// The accented letters the folding replaces, and their plain forms.
const QString Accents = QStringLiteral("àâäáãåçéèêëíìîïñóòôöõúùûüýÿÀÂÄÁÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝ");
// Pairs with Accents position by position: é is at index 7 there and e at index 7 here. Adding a
// letter to one string requires its counterpart at the same place in the other, or the letters
// after it fold wrongly.
const QString SansAccents = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyyAAAAAACEEEEIIIINOOOOOUUUUY");

// Keeps the separator and line breaks out of stored values. The percent sign must go first; later
// it would also escape the signs introduced by the other replacements. "a|b%" becomes "a%7Cb%25".
QString Echapper(const QString& texte)
{
    QString r = texte;
    r.replace(u'%', QLatin1String("%25"));
    r.replace(u'|', QLatin1String("%7C"));
    r.replace(u'\r', QLatin1String("%0D"));
    r.replace(u'\n', QLatin1String("%0A"));
    return r;
}

// Undoes Echapper in reverse order, with the percent sign last. A literal "%0A" is stored as
// "%250A"; restoring %25 first would turn it into "%0A" and then into a line break.
QString Desechapper(const QString& texte)
{
    QString r = texte;
    r.replace(QLatin1String("%0A"), QStringLiteral("\n"));
    r.replace(QLatin1String("%0D"), QStringLiteral("\r"));
    r.replace(QLatin1String("%7C"), QStringLiteral("|"));
    r.replace(QLatin1String("%25"), QStringLiteral("%"));
    return r;
}

// The kind is part of the key, so files with identical headings keep separate mappings for
// customers and for suppliers.
QString CleReglage(TxQuoiImport quoi, const TxTableauFichier& tableau)
{
    return TxImport::LibelleQuoi(quoi) + u'.' + TxImport::Signature(tableau);
}

const QLatin1String SectionImport("Import");

} // namespace

// --- Mapping record

int TxCorrespondanceImport::Index(const TxChampsImport& champs, const QString& cle) const
{
    // The first field with this key wins, whatever its case. The list passed must be the one the
    // mapping was sized for, since the position found here is used as an index into Colonnes and
    // Fixes.
    for (int i = 0; i < champs.size(); ++i)
        if (champs[i].Cle.compare(cle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int32_t TxCorrespondanceImport::Colonne(const TxChampsImport& champs, const QString& cle) const
{
    const int i = Index(champs, cle);
    // -1 stands for "no column", whether the key is unknown, the mapping is shorter than the
    // catalogue or the field was left unmapped.
    return i < 0 || i >= Colonnes.size() ? -1 : Colonnes[i];
}

QString TxCorrespondanceImport::Fixe(const TxChampsImport& champs, const QString& cle) const
{
    const int i = Index(champs, cle);
    // An unknown key and a missing entry both read as an empty constant, which Renseigne counts as
    // not filled.
    return i < 0 || i >= Fixes.size() ? QString() : Fixes[i];
}

bool TxCorrespondanceImport::Renseigne(const TxChampsImport& champs, const QString& cle) const
{
    // Column 0 is a real column, hence the test for zero or more. A conversion text in Tables
    // alone does not make a field count as filled.
    return Colonne(champs, cle) >= 0 || !Fixe(champs, cle).isEmpty();
}

// Brings the three parallel lists to the same length while keeping the entries already present.
// Going from 3 to 5 fields adds two unmapped columns and two empty texts in each of the other
// lists; going from 5 to 3 drops the last two entries.
void TxCorrespondanceImport::Dimensionner(int nb)
{
    // A negative size is treated as zero, which empties the mapping.
    nb = std::max(nb, 0);
    Colonnes.resize(nb, -1);
    // These loops can only lengthen the lists; the two cuts further down handle the shrinking
    // case.
    while (Fixes.size() < nb)
        Fixes << QString();
    while (Tables.size() < nb)
        Tables << QString();
    Fixes = Fixes.mid(0, nb);
    Tables = Tables.mid(0, nb);
}

// --- Catalogues

namespace TxImport {

TxChampsImport ChampsDe(std::initializer_list<TxLigneCatalogue> lignes)
{
    TxChampsImport r;
    // Labels are translated on each call, so a catalogue follows the language in force when it is
    // built. Synonyms are not translated, so matching headings does not depend on that language.
    for (const TxLigneCatalogue& l : lignes)
        r << Champ(QString::fromLatin1(l.Cle), Traduire(QString::fromUtf8(l.Libelle)), l.Obligatoire,
                   QString::fromUtf8(l.Synonymes));
    return r;
}

TxChampImport Champ(const QString& cle, const QString& libelle, bool obligatoire, const QString& synonymes)
{
    TxChampImport c;
    c.Cle = cle;
    c.Libelle = libelle;
    c.Obligatoire = obligatoire;
    c.Synonymes = synonymes;
    return c;
}

// The result is built afresh each time and its length depends on the extra fields defined at that
// moment. Positions taken from one call should not be carried over to another after those
// definitions change.
TxChampsImport Champs(TxQuoiImport quoi)
{
    TxChampsImport r;
    switch (quoi) {
    case qiClients:
        AjouterTiers(r);
        AjouterClient(r);
        break;
    case qiFournisseurs:
        AjouterTiers(r);
        AjouterFournisseur(r);
        break;
    case qiMainOeuvre: r = TxImportRivura::ChampsMainOeuvre(); break;
    // Returns at once, so vehicles do not reach the extra fields added below.
    case qiVehicules: return TxImportRivura::ChampsVehicule();
    default:
        AjouterArticle(r);
        r << TxImportRivura::ChampsTechniques();
        break;
    }
    // Extra fields come last, which leaves the positions of the built-in fields unchanged when one
    // is added.
    r << ChampsZones(quoi);
    return r;
}

// The label also enters the settings key through CleReglage, so rewording one leaves the mappings
// stored under the former text unread.
QString LibelleQuoi(TxQuoiImport quoi)
{
    switch (quoi) {
    case qiClients: return Traduire(QStringLiteral("Clients"));
    case qiFournisseurs: return Traduire(QStringLiteral("Fournisseurs"));
    case qiMainOeuvre: return Traduire(QStringLiteral("Main-d'œuvre"));
    case qiVehicules: return Traduire(QStringLiteral("Véhicules"));
    default: return Traduire(QStringLiteral("Pièces"));
    }
}

// Parts and labour share the article placement. Vehicles would fall into it too, which is why
// ChampsZones turns them away before asking.
QString EmplacementZones(TxQuoiImport quoi)
{
    switch (quoi) {
    case qiClients: return QStringLiteral("CLIENT");
    case qiFournisseurs: return QStringLiteral("FOURNISSEUR");
    default: return QStringLiteral("ARTICLE");
    }
}

TxChampsImport ChampsZones(TxQuoiImport quoi)
{
    TxChampsImport r;
    if (quoi == qiVehicules || !TxZones::Disponible())
        return r;
    const QString modele = Traduire(QStringLiteral("%s (zone supplémentaire)"));
    for (const TxZone& z : TxZones::PourEmplacement(EmplacementZones(quoi))) {
        // Folding also turns a semicolon inside a name or label into a space, so it cannot split
        // the synonym list. As the label is among the synonyms, a column that ExporterJeu titled
        // with it is recognised on import.
        const QString synonymes = Normaliser(z.Nom) + u';' + Normaliser(z.Libelle) + u';' + Normaliser(z.Colonne);
        r << Champ(z.Colonne, Format(modele, {z.Libelle}), false, synonymes);
    }
    return r;
}

// --- Folding and guessing

QString Normaliser(const QString& texte)
{
    // Reduces a heading to lower-case words separated by single spaces, so that spelling variants
    // compare equal: "Prix d'achat (HT)" and "PRIX D ACHAT HT" both give "prix d achat ht". Text
    // made only of punctuation comes out empty.
    const QString t = Rogner(texte);
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A character outside the basic plane takes two units, neither of which counts as a letter
        // by itself, so the pair is judged as one code point. A letter or digit keeps both units,
        // anything else becomes one space, and the extra increment steps over the second unit.
        if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::surrogateToUcs4(c, t[i + 1]);
            if (QChar::isLetterOrNumber(u)) {
                r += c;
                r += t[i + 1];
            } else
                r += u' ';
            ++i;
            continue;
        }
        // The accent table is consulted first because é is itself a letter and the next test would
        // keep it accented. The percent sign is kept on purpose for synonyms such as "remise %".
        const qsizetype a = Accents.indexOf(c);
        if (a >= 0)
            r += SansAccents[a];
        else if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'\'' || c == u'%')
            r += c;
        else
            r += u' ';
    }
    r = r.toLower();
    r.replace(u'\'', u' ');
    r.replace(u'-', u' ');
    // Collapses runs of spaces. One leading space may get through, since the result is still empty
    // at that point, and the final trim removes it.
    QString s;
    s.reserve(r.size());
    for (const QChar c : r)
        if (c != u' ' || s.isEmpty() || s.back() != u' ')
            s += c;
    return Rogner(s);
}

TxCorrespondanceImport Deviner(TxQuoiImport quoi, const TxTableauFichier& tableau)
{
    const TxChampsImport champs = Champs(quoi);
    TxCorrespondanceImport r;
    r.PremiereLigneEnTete = true;
    r.MettreAJour = false;
    r.CreerFamilles = false;
    // Sets each column to -1, which the passes below read as "still free".
    r.Dimensionner(int(champs.size()));

    QStringList entetes;
    // Row 0 is taken as the headings here, whatever it contains.
    for (int c = 0; c < tableau.NbColonnes; ++c)
        entetes << Normaliser(tableau.Cellule(0, c));
    // Marks columns already given to a field, so that no column feeds two fields in a guess.
    QVector<bool> prises(entetes.size(), false);

    // The first pass accepts equal headings, the second headings that merely contain a synonym.
    // With one mixed pass, "Prix TTC" would go to PRIX_VENTE_HT, which comes earlier and accepts
    // "prix"; the exact pass gives it to PRIX_VENTE_TTC first.
    for (int passe = 1; passe <= 2; ++passe) {
        for (int i = 0; i < champs.size(); ++i) {
            if (r.Colonnes[i] >= 0)
                continue;
            for (const QString& brut : champs[i].Synonymes.split(u';')) {
                const QString synonyme = Rogner(brut);
                // Synonyms under four characters are left out of the partial pass, because they
                // turn up inside unrelated words: "pa" would match "pays".
                if (synonyme.isEmpty() || (passe == 2 && synonyme.size() < 4))
                    continue;
                int trouvee = -1;
                // Takes the leftmost free column. Since this search runs once per synonym, a
                // synonym listed earlier beats a later one even when the later one matches a
                // column further left.
                for (int c = 0; c < entetes.size() && trouvee < 0; ++c) {
                    if (prises[c] || entetes[c].isEmpty())
                        continue;
                    if (passe == 1 ? entetes[c] == synonyme : entetes[c].contains(synonyme))
                        trouvee = c;
                }
                if (trouvee >= 0) {
                    r.Colonnes[i] = trouvee;
                    prises[trouvee] = true;
                    break;
                }
            }
        }
    }
    return r;
}

QString Signature(const TxTableauFichier& tableau)
{
    // Each heading is closed by a bar, so "ab" then "c" does not give the same text as "a" then
    // "bc". Case and accents do not alter the signature; column order does.
    QString texte;
    for (int c = 0; c < tableau.NbColonnes; ++c)
        texte += Normaliser(tableau.Cellule(0, c)) + u'|';
    // A 32-bit FNV-1a hash taken over UTF-16 units instead of bytes; the unsigned multiplication
    // is meant to wrap. The result identifies stored mappings, so a change to the calculation
    // makes existing ones unreachable.
    uint32_t h = 2166136261u;
    for (const QChar c : texte) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The column count comes first, then eight hexadecimal digits padded with zeros: 12 columns
    // and a hash of 0xab12 give "12-0000AB12".
    return QStringLiteral("%1-%2").arg(tableau.NbColonnes).arg(h, 8, 16, QLatin1Char('0')).toUpper();
}

// --- Remembered mappings

void MemoriserCorrespondance(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr)
{
    // Saves columns, constants and conversion texts under three related keys, replacing what the
    // same kind and headings had before. The heading, update and family-creation flags are not
    // stored. Columns 3, none and 0 are written as "3;-1;0;".
    const QString cle = CleReglage(quoi, tableau);
    QString colonnes, fixes, tables;
    for (int32_t c : corr.Colonnes)
        colonnes += QString::number(c) + u';';
    for (const QString& f : corr.Fixes)
        fixes += Echapper(f) + u'|';
    for (const QString& t : corr.Tables)
        tables += Echapper(t) + u'|';
    TxConnexion::EcrireReglage(SectionImport, cle, colonnes);
    TxConnexion::EcrireReglage(SectionImport, cle + QStringLiteral(".fixes"), fixes);
    TxConnexion::EcrireReglage(SectionImport, cle + QStringLiteral(".tables"), tables);
}

bool RestaurerCorrespondance(TxQuoiImport quoi, const TxTableauFichier& tableau, TxCorrespondanceImport& corr)
{
    // The caller must size the mapping for the current catalogue first, because its length decides
    // whether the stored one is accepted. Both refusals come before any change, so on false the
    // mapping is as it was passed in.
    const QString cle = CleReglage(quoi, tableau);
    const QString colonnes = TxConnexion::LireReglage(SectionImport, cle, QString());
    if (colonnes.isEmpty())
        return false;
    // Skipping empty parts removes the one that follows the closing semicolon, which would
    // otherwise upset the count.
    const QStringList pieces = colonnes.split(u';', Qt::SkipEmptyParts);
    // A field added or removed since the mapping was stored changes the count and the mapping is
    // refused. Entries are matched by position, so the order of the catalogue is part of the
    // stored format.
    if (pieces.size() != corr.Colonnes.size())
        return false;
    for (int i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        const int v = pieces[i].toInt(&ok);
        // A piece that is not a number leaves its field unmapped and does not reject the rest.
        corr.Colonnes[i] = ok ? v : -1;
    }
    // Empty parts are kept here, unlike for the columns, because an empty text still holds its
    // field's place: "a||b|" gives "a", empty, "b". The loop runs over the column count, so
    // missing entries become empty, surplus ones are ignored and the lists end up equal in length.
    const auto restaurer = [&](const QString& suffixe, QStringList& cible) {
        const QStringList p = TxConnexion::LireReglage(SectionImport, cle + suffixe, QString()).split(u'|');
        cible.clear();
        for (int i = 0; i < pieces.size(); ++i)
            cible << (i < p.size() ? Desechapper(p[i]) : QString());
    };
    restaurer(QStringLiteral(".fixes"), corr.Fixes);
    restaurer(QStringLiteral(".tables"), corr.Tables);
    return true;
}

} // namespace TxImport

} // namespace zov
