/*
 * Supplies the garage side of an article import: the catalogues of its columns, the reading of
 * natures, dates and numbers, and the writing of the garage record and the technical data. Natures
 * and seasons are folded with Normaliser before they are compared, so accents and case do not
 * matter. ImporterArticle takes the type and starting units of a new article from here, saves it,
 * then calls ImporterRivura and ImporterTechnique in that order, because the second decides by the
 * nature the first has stored.
 */
#include "screens/30-exchange/data/ImportRorade.h"

#include "screens/30-exchange/data/ImportValeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Technique.h"
#include "data/reference/TablesReference.h"
#include "data/vehicles/Ateliers.h"

#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace zov {

namespace {

// plie must already be folded; the listed words are folded here, so entries such as "m.o." and
// "main-d oeuvre" match whatever Normaliser makes of the same text in a cell.
bool EstUn(const QString& plie, std::initializer_list<const char*> mots)
{
    for (const char* m : mots)
        if (TxImport::Normaliser(QString::fromUtf8(m)) == plie)
            return true;
    return false;
}

// The season code of a folded word; empty for another word.
QString Saison(const QString& plie)
{
    if (EstUn(plie, {"ete", "summer"}))
        return QStringLiteral("ETE");
    if (EstUn(plie, {"hiver", "winter", "neige"}))
        return QStringLiteral("HIVER");
    if (EstUn(plie, {"4s", "4 saisons", "toutes saisons", "quatre saisons", "all season", "all seasons"}))
        return QStringLiteral("4S");
    return {};
}

[[noreturn]] void PasUneDate(const char* libelle, const QString& valeur)
{
    throw EZov(Format(Traduire(QStringLiteral("%s : « %s » n'est pas une date")),
                      {Traduire(QString::fromUtf8(libelle)), valeur}));
}

} // namespace

namespace TxImportRivura {

TxChampImport ChampNature()
{
    return TxImport::ChampsDe({{"NATURE", "Nature (pièce, pneu, fluide, divers…)", false,
                    "nature;nature garage;nature de l article;sorte"}})
        .first();
}

TxChampImport ChampAtelier()
{
    return TxImport::ChampsDe({{"ATELIER", "Atelier (code)", false, "atelier;code atelier;atelier code"}}).first();
}

TxChampsImport ChampsTechniques()
{
    return TxImport::ChampsDe({
        {"PNEU_DIMENSION", "Pneu : dimension (205/55 R16)", false,
         "dimension;dimension pneu;dimension du pneu;dimensions;taille pneu;dim"},
        {"PNEU_CHARGE", "Pneu : indice de charge", false, "indice de charge;charge;indice charge;ic"},
        {"PNEU_VITESSE", "Pneu : indice de vitesse", false, "indice de vitesse;vitesse;indice vitesse;iv"},
        {"PNEU_SAISON", "Pneu : saison (été, hiver, toutes saisons)", false, "saison;type de pneu;saisonnalite"},
        {"PNEU_MARQUE", "Pneu : marque", false, "marque pneu;marque du pneu;manufacturier"},
        {"PNEU_PROFIL", "Pneu : profil", false, "profil;profil pneu;sculpture;modele pneu;gamme pneu"},
        {"PNEU_ENERGIE", "Pneu : étiquette, carburant (A à E)", false,
         "carburant;efficacite carburant;resistance au roulement;etiquette carburant;classe energetique"},
        {"PNEU_MOUILLE", "Pneu : étiquette, sol mouillé (A à E)", false,
         "sol mouille;adherence sol mouille;adherence;etiquette sol mouille"},
        {"PNEU_BRUIT", "Pneu : étiquette, bruit (dB)", false, "bruit;bruit db;decibels;niveau sonore"},
        {"FLUIDE_VISCOSITE", "Fluide : viscosité (5W-30)", false, "viscosite;grade;sae;grade sae"},
        {"FLUIDE_ACEA", "Fluide : normes ACEA", false, "acea;norme acea;normes acea"},
        {"FLUIDE_API", "Fluide : normes API", false, "api;norme api;normes api"},
        {"FLUIDE_HOMOLOGATIONS", "Fluide : homologations des constructeurs", false,
         "homologations;homologation;normes constructeurs;specifications"},
        {"PIECE_REF_ORIGINE", "Pièce : référence d'origine", false,
         "reference d origine;ref origine;reference origine;reference constructeur;ref constructeur;oe;oem;ref oe"},
        {"PIECE_EQUIPEMENTIER", "Pièce : équipementier", false, "equipementier;marque;marque piece;fabricant"},
        {"PIECE_REF_EQUIPEMENTIER", "Pièce : référence chez l'équipementier", false,
         "reference equipementier;ref equipementier;reference fabricant;ref fabricant"},
        {"PIECE_REMPLACEE_PAR", "Pièce : remplacée par", false,
         "remplacee par;remplace par;substitution;nouvelle reference"},
        {"PIECE_REEMPLOI", "Pièce : pièce de réemploi (oui/non)", false,
         "reemploi;piece de reemploi;occasion;piece d occasion;economie circulaire"},
        {"FORFAIT_MARQUES", "Forfait : marques", false, "marques;marques du forfait;pour les marques"},
        {"FORFAIT_MODELES", "Forfait : modèles", false, "modeles;modeles du forfait;pour les modeles"},
        {"FORFAIT_VALIDE_DU", "Forfait : valable du", false, "valable du;valide du;debut de validite;date de debut"},
        {"FORFAIT_VALIDE_AU", "Forfait : valable au", false,
         "valable au;valide au;valable jusqu au;fin de validite;date de fin;validite"},
    });
}

QStringList ClesTechniques()
{
    // The position is a contract with ImporterTechnique, which reads 0 to 8 as tyre, 9 to 12 as
    // fluid, 13 to 17 as part and 18 to 21 as package values. Inserting or moving a key shifts the
    // ones after it, and the length of 22 is also written in that method's loop.
    static const QStringList cles = {
        "PNEU_DIMENSION",    "PNEU_CHARGE",         "PNEU_VITESSE",      "PNEU_SAISON",
        "PNEU_MARQUE",       "PNEU_PROFIL",         "PNEU_ENERGIE",      "PNEU_MOUILLE",
        "PNEU_BRUIT",        "FLUIDE_VISCOSITE",    "FLUIDE_ACEA",       "FLUIDE_API",
        "FLUIDE_HOMOLOGATIONS", "PIECE_REF_ORIGINE", "PIECE_EQUIPEMENTIER", "PIECE_REF_EQUIPEMENTIER",
        "PIECE_REMPLACEE_PAR", "PIECE_REEMPLOI",    "FORFAIT_MARQUES",   "FORFAIT_MODELES",
        "FORFAIT_VALIDE_DU", "FORFAIT_VALIDE_AU",
    };
    return cles;
}

TxChampsImport ChampsMainOeuvre()
{
    // The keys are those ImporterArticle asks for, since it writes both kinds. There is no NATURE
    // row because that method sets MO by itself for labour lines.
    return TxImport::ChampsDe({
        {"CODE", "Code", true, "code;reference;ref;code article;article;code mo;code main d oeuvre;id"},
        {"LIBELLE", "Libellé", true, "libelle;designation;nom;description;intitule;name"},
        {"FAMILLE", "Famille (code)", false, "famille;family;categorie;groupe"},
        {"PRIX_VENTE_HT", "Prix de l'heure HT", false,
         "prix de l heure;prix heure;taux horaire;tarif horaire;prix de vente ht;prix de vente;prix ht;prix;tarif;pv"},
        {"COUT_HORAIRE", "Coût horaire", false,
         "cout horaire;cout de l heure;cout;prix de revient;prix d achat;prix achat;pa"},
        {"PEINTURE", "Main-d'œuvre de peinture (oui/non)", false,
         "peinture;main d oeuvre de peinture;mo peinture;ingredient;ingredients"},
        {"ATELIER", "Atelier (code)", false, "atelier;code atelier;atelier code"},
        {"TVA", "Taux de TVA (code)", false, "tva;code tva;taux tva;taux de tva"},
        {"COMPTE_VENTE", "Compte de vente (pour ce taux de TVA)", false,
         "compte de vente;compte vente;compte 7;compte comptable vente;compte produit;compte 706"},
        {"ACTIF", "Actif (oui/non)", false, "actif;active;en service"},
        {"DESCRIPTIF", "Descriptif", false, "descriptif;description longue;detail;details"},
        {"NOTE", "Note", false, "note;notes;commentaire;commentaires;observations;remarque"},
    });
}

QString NatureDepuisTexte(const QString& texte)
{
    const QString t = TxImport::Normaliser(texte);
    // A blank cell gives an empty nature, meaning that the line says nothing about it; an unknown
    // word is refused at the end instead.
    if (t.isEmpty())
        return {};
    // Codes and labels come first, with an "s" accepted after the label for plurals, and only then
    // the other usual words. "Pièces détachées" folds to "pieces detachees" and gives PIECE.
    for (const QString& code : NaturesRivura()) {
        const QString libelle = TxImport::Normaliser(LibelleNature(code));
        if (TxImport::Normaliser(code) == t || libelle == t || libelle + u's' == t)
            return code;
    }
    if (EstUn(t, {"pieces", "piece detachee", "pieces detachees", "p"}))
        return QStringLiteral("PIECE");
    if (EstUn(t, {"pneumatique", "pneumatiques"}))
        return QStringLiteral("PNEU");
    if (EstUn(t, {"huile", "lubrifiant", "liquide"}))
        return QStringLiteral("FLUIDE");
    if (EstUn(t, {"main d oeuvre", "main-d oeuvre", "mo", "m.o.", "temps"}))
        return QStringLiteral("MO");
    throw EZov(Format(Traduire(QStringLiteral("nature « %s » inconnue (pièce, pneu, fluide, divers, main-d'œuvre, "
                                              "forfait ou texte)")),
                      {texte}));
}

QString TypeDeNature(const QString& nature, bool gereEnStock)
{
    // Stock keeping weighs on the type only for DIVERS; for another nature the flag is passed as
    // false whatever the file says.
    return TypeArticleDeNature(nature, nature == QLatin1String("DIVERS") && gereEnStock);
}

// Called before the line's own cells are applied, so these are only starting values that
// UNITE_VENTE, UNITE_STOCKAGE and PRESTATION_HORAIRE may replace.
void PreparerArticleNeuf(TxArticle& article, const QString& nature)
{
    QString unite;
    if (nature == QLatin1String("MO")) {
        article.PrestationHoraire = true;
        unite = QStringLiteral("H");
    } else if (nature == QLatin1String("FLUIDE"))
        unite = QStringLiteral("L");
    // The unit is set only when the units table has it; otherwise the article keeps the units it
    // was created with.
    if (!unite.isEmpty() && TxUnitesMesure::Existe(unite))
        article.UniteVente = article.UniteStockage = unite;
}

bool ImporterRivura(int32_t idArticle, const QString& nature, const QString& peinture, const QString& atelier)
{
    if (idArticle <= 0 || (nature.isEmpty() && Rogner(peinture).isEmpty() && Rogner(atelier).isEmpty()))
        return false;
    TxArticleRivura r = LireArticleRivura(idArticle);
    const TxArticleRivura avant = r;
    if (!nature.isEmpty())
        r.Nature = nature;
    if (!Rogner(peinture).isEmpty())
        r.MoPeinture = TxImport::OuiNon(peinture, r.MoPeinture);
    // The painting flag is kept for labour alone: an article moving from MO to PIECE loses it, and
    // a "yes" in the cell has no effect on another nature.
    if (r.Nature != QLatin1String("MO"))
        r.MoPeinture = false;
    bool cree = false;
    // A blank cell keeps the present atelier. The method returns true only when this call created
    // one, which is what the caller counts.
    if (!Rogner(atelier).isEmpty())
        r.IdAtelier = TxAteliers::IdParCodeOuCree(atelier, cree);
    if (r.Nature != avant.Nature || r.MoPeinture != avant.MoPeinture || r.IdAtelier != avant.IdAtelier)
        EnregistrerArticleRivura(r);
    return cree;
}

void ImporterTechnique(int32_t idArticle, const QStringList& valeurs)
{
    if (idArticle <= 0)
        return;
    QStringList v;
    bool donne = false;
    // The list is padded to 22 entries, so the fixed positions below exist even when fewer values
    // come in.
    for (int i = 0; i < 22; ++i) {
        v << (i < valeurs.size() ? Rogner(valeurs[i]) : QString());
        donne = donne || !v.back().isEmpty();
    }
    if (!donne)
        return;
    // The nature comes from the stored record and not from the line, so an update without a NATURE
    // cell is still judged by the nature on file.
    const QString nature = LireArticleRivura(idArticle).Nature;
    const bool pneu = nature == QLatin1String("PNEU");
    const bool forfait = nature == QLatin1String("FORFAIT");
    TxTechniqueArticle t = LireTechnique(idArticle);
    const QString &dimension = v[0], &charge = v[1], &vitesse = v[2], &saison = v[3], &marque = v[4],
                  &profil = v[5], &energie = v[6], &mouille = v[7], &bruit = v[8];
    // Read for tyres alone, because another kind of article may have any text under a "Dimension"
    // heading. "205/55 R16" gives width 205, series 55 and diameter 16.
    if (!dimension.isEmpty() && pneu) {
        int32_t largeur = 0, serie = 0;
        double diametre = 0;
        if (!AnalyserDimensionPneu(dimension, largeur, serie, diametre))
            throw EZov(Format(Traduire(QStringLiteral("%s : « %s » n'est pas une dimension de pneu")),
                              {Traduire(QStringLiteral("Dimension")), dimension}));
        t.PneuLargeur = largeur;
        t.PneuSerie = serie;
        t.PneuDiametre = diametre;
    }
    TxImport::Poser(t.PneuCharge, charge);
    TxImport::Poser(t.PneuVitesse, vitesse);
    if (!saison.isEmpty()) {
        const QString code = Saison(TxImport::Normaliser(saison));
        // A recognised season is stored whatever the nature; an unrecognised word refuses the line
        // only for a tyre.
        if (!code.isEmpty())
            t.PneuSaison = code;
        else if (pneu)
            throw EZov(Format(Traduire(QStringLiteral("%s : « %s » n'est ni été, ni hiver, ni toutes saisons")),
                              {Traduire(QStringLiteral("Saison")), saison}));
    }
    TxImport::Poser(t.PneuMarque, marque);
    // The heading "Marque" is a synonym of PIECE_EQUIPEMENTIER, so a tyre's make may arrive in
    // position 14; it serves as the tyre make when the line has no PNEU_MARQUE.
    if (marque.isEmpty() && pneu)
        TxImport::Poser(t.PneuMarque, v[14]);
    TxImport::Poser(t.PneuProfil, profil);
    TxImport::Poser(t.PneuEnergie, TxImport::Majuscules(energie));
    TxImport::Poser(t.PneuMouille, TxImport::Majuscules(mouille));
    // Unlike the dimension, this is read for every nature, so text that is not a number refuses
    // the line even for a part.
    if (!bruit.isEmpty())
        t.PneuBruitDb = EntierPositif(bruit, Traduire(QStringLiteral("Bruit (dB)")));
    TxImport::Poser(t.FluideViscosite, v[9]);
    TxImport::Poser(t.FluideAcea, v[10]);
    TxImport::Poser(t.FluideApi, v[11]);
    TxImport::Poser(t.FluideHomologations, v[12]);
    TxImport::Poser(t.PieceRefOrigine, v[13]);
    TxImport::Poser(t.PieceEquipementier, v[14]);
    TxImport::Poser(t.PieceRefEquipementier, v[15]);
    TxImport::Poser(t.PieceRemplaceePar, v[16]);
    if (!v[17].isEmpty())
        t.PieceReemploi = TxImport::OuiNon(v[17], t.PieceReemploi);
    TxImport::Poser(t.ForfaitMarques, v[18]);
    TxImport::Poser(t.ForfaitModeles, v[19]);
    // Validity dates are read for packages alone: on another nature the cell is ignored, even if
    // it is no date.
    if (!v[20].isEmpty() && forfait) {
        DateHeure d;
        if (!LireDate(v[20], d))
            PasUneDate("Valable du", v[20]);
        t.ForfaitValideDu = d;
    }
    if (!v[21].isEmpty() && forfait) {
        DateHeure d;
        if (!LireDate(v[21], d))
            PasUneDate("au", v[21]);
        t.ForfaitValideAu = d;
    }
    EnregistrerTechnique(t);
}

bool LireDate(const QString& texte, DateHeure& date)
{
    date = DateHeure();
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return false;
    // Year first, as in 2024-03-15. Whatever follows the tenth character is ignored, so a time may
    // follow; a text of this shape with an impossible day fails here without trying the other
    // forms.
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
        if (!d.isValid())
            return false;
        date = DateHeure::Depuis(d);
        return true;
    }
    // The separators are unified on a copy; t keeps its own points because the number test below
    // needs them.
    QString s = t;
    s.replace(u'.', u'/');
    s.replace(u'-', u'/');
    // Day and month of one or two digits, a year of four (or two, read in
    // 1950-2049), an optional time after a blank.
    static const QRegularExpression francaise(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?:\\s.*)?$"));
    const QRegularExpressionMatch m = francaise.match(s);
    if (m.hasMatch()) {
        int annee = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            annee += annee < 50 ? 2000 : 1900;
        // The text is day first while QDate takes year, month, day: "3.4.24" becomes 3 April 2024.
        const QDate d(annee, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) {
            date = DateHeure::Depuis(d);
            return true;
        }
    }
    double n = 0;
    // A day number, as spreadsheets store dates. The lower bound keeps a bare year such as 2024
    // from passing for one, and the floor drops a fraction: 45000.75 counts as 45000.
    if (EssayerNombre(t, n) && n >= 18264 && n <= 73415) {
        date = DateHeure(std::floor(n));
        return true;
    }
    return false;
}

int32_t EntierPositif(const QString& texte, const QString& libelle)
{
    double n = 0;
    // The range is tested before the conversion, since a double beyond int32_t has no defined
    // result. Zero is accepted.
    if (!EssayerNombre(texte, n) || n < 0 || n > 2147483647.0)
        throw EZov(Format(Traduire(QStringLiteral("%s : « %s » n'est pas un nombre")), {libelle, Rogner(texte)}));
    // In the default rounding mode a half goes to the even neighbour: 70.5 gives 70 and 71.5 gives
    // 72.
    return int32_t(std::nearbyint(n));
}

double NombreOuDefaut(const QString& texte, double defaut)
{
    double n = 0;
    // Unreadable text gives the default just as a blank one does, where EntierPositif would throw.
    if (Rogner(texte).isEmpty() || !EssayerNombre(texte, n))
        return defaut;
    return n;
}

} // namespace TxImportRivura

} // namespace zov
