/*
 * Keeps the technical data of an article (tyre, fluid, spare part or package) in one row of
 * ARTICLES_TECHNIQUE, and derives from it size texts, search conditions and package warnings. A
 * record read by LireTechnique can be changed and handed to EnregistrerTechnique, which drops the
 * fields foreign to the article's nature, normalises the rest, checks them, then writes or deletes
 * the row. Typed tyre sizes go through AnalyserDimensionPneu and ClePneu to become a digit key,
 * which the search compares with PNEU_CLE. The package warnings read the same record and match its
 * validity dates and its brand and model lists against a document's date and vehicles.
 */
#include "data/catalogue/Technique.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Rorade.h"
#include "platform/rtl/Plier.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace zov {

namespace {

// Trims first, so a text of blanks is written as NULL rather than as an empty string. A text
// longer than longueur is cut without any error.
QVariant TexteCoupe(const QString& texte, int longueur)
{
    const QString t = Rogner(texte).left(longueur);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// In these columns 0 means not filled in, so it is stored as NULL.
QVariant EntierOuNull(int32_t v) { return v != 0 ? QVariant(v) : QVariant(); }

bool Parmi(const QString& code, const QStringList& codes) { return codes.contains(code); }

} // namespace

// --- Record

bool TxTechniqueArticle::Vide() const
{
    // IdArticle is left out on purpose: a record that only knows its article counts as empty, and
    // EnregistrerTechnique then deletes its row. A new field must be added here too, otherwise a
    // record holding nothing else would be deleted instead of saved.
    return PneuLargeur == 0 && PneuSerie == 0 && PneuDiametre == 0 && PneuCharge.isEmpty() && PneuVitesse.isEmpty() &&
           PneuSaison.isEmpty() && PneuMarque.isEmpty() && PneuProfil.isEmpty() && !PneuRenforce && !PneuRunflat &&
           PneuEnergie.isEmpty() && PneuMouille.isEmpty() && PneuBruitDb == 0 && PneuBruitClasse.isEmpty() &&
           !PneuNeige && !PneuGlace && PneuEprel.isEmpty() && FluideViscosite.isEmpty() && FluideAcea.isEmpty() &&
           FluideApi.isEmpty() && FluideHomologations.isEmpty() && PieceRefOrigine.isEmpty() &&
           PieceEquipementier.isEmpty() && PieceRefEquipementier.isEmpty() && PieceRemplaceePar.isEmpty() &&
           !PieceReemploi && ForfaitMarques.isEmpty() && ForfaitModeles.isEmpty() && ForfaitValideDu.EstVide() &&
           ForfaitValideAu.EstVide();
}

// Writes 16 as "16" and 19.5 as "19,5" with a comma as separator, or "195" with an empty one.
QString TexteDiametre(double diametre, const QString& separateur)
{
    const double entier = std::floor(diametre);
    const double fraction = diametre - entier;
    // The 0.01 tolerance on both sides absorbs floating-point noise: 15.995 has a fraction of
    // 0.995, close enough to 1, and is rounded to 16 instead of being split into 15 and a decimal.
    if (std::fabs(fraction) <= 0.01 || std::fabs(fraction - 1) <= 0.01)
        return QString::number(qint64(std::llround(diametre)));
    return QString::number(qint64(entier)) + separateur + QString::number(qint64(std::llround(fraction * 10)));
}

// Gives "205/55 R16", or "195 R14" when the series is 0. Width and diameter are both required;
// without either one the text is empty.
QString TxTechniqueArticle::Dimension() const
{
    if (PneuLargeur <= 0 || PneuDiametre <= 0)
        return {};
    QString r = QString::number(PneuLargeur);
    if (PneuSerie > 0)
        r += u'/' + QString::number(PneuSerie);
    return r + QStringLiteral(" R") + TexteDiametre(PneuDiametre, QStringLiteral(","));
}

// Adds the load and speed indexes, joined without a space, then the reinforced mark: "205/55 R16
// 91V XL". Without a size nothing is shown, even if the indexes are filled in.
QString TxTechniqueArticle::DimensionComplete() const
{
    QString r = Dimension();
    if (r.isEmpty())
        return r;
    if (!PneuCharge.isEmpty() || !PneuVitesse.isEmpty())
        r += u' ' + PneuCharge + PneuVitesse;
    if (PneuRenforce)
        r += QStringLiteral(" XL");
    return r;
}

// Copies the fields of one nature into a blank record that then replaces this one, so whatever is
// not copied returns to its default. With a nature other than the four below, only IdArticle
// survives and Vide() becomes true. A new field has to be listed under its nature, or it is lost
// at each save.
void TxTechniqueArticle::GarderPour(const QString& nature)
{
    TxTechniqueArticle g;
    g.IdArticle = IdArticle;
    if (nature == QLatin1String("PNEU")) {
        g.PneuLargeur = PneuLargeur;
        g.PneuSerie = PneuSerie;
        g.PneuDiametre = PneuDiametre;
        g.PneuCharge = PneuCharge;
        g.PneuVitesse = PneuVitesse;
        g.PneuSaison = PneuSaison;
        g.PneuMarque = PneuMarque;
        g.PneuProfil = PneuProfil;
        g.PneuRenforce = PneuRenforce;
        g.PneuRunflat = PneuRunflat;
        g.PneuEnergie = PneuEnergie;
        g.PneuMouille = PneuMouille;
        g.PneuBruitDb = PneuBruitDb;
        g.PneuBruitClasse = PneuBruitClasse;
        g.PneuNeige = PneuNeige;
        g.PneuGlace = PneuGlace;
        g.PneuEprel = PneuEprel;
    } else if (nature == QLatin1String("FLUIDE")) {
        g.FluideViscosite = FluideViscosite;
        g.FluideAcea = FluideAcea;
        g.FluideApi = FluideApi;
        g.FluideHomologations = FluideHomologations;
    } else if (nature == QLatin1String("PIECE")) {
        g.PieceRefOrigine = PieceRefOrigine;
        g.PieceEquipementier = PieceEquipementier;
        g.PieceRefEquipementier = PieceRefEquipementier;
        g.PieceRemplaceePar = PieceRemplaceePar;
        g.PieceReemploi = PieceReemploi;
    } else if (nature == QLatin1String("FORFAIT")) {
        g.ForfaitMarques = ForfaitMarques;
        g.ForfaitModeles = ForfaitModeles;
        g.ForfaitValideDu = ForfaitValideDu;
        g.ForfaitValideAu = ForfaitValideAu;
    }
    *this = g;
}

// --- Codes

QStringList SaisonsPneu() { return {QStringLiteral("ETE"), QStringLiteral("HIVER"), QStringLiteral("4S")}; }

// Serves both the energy and the wet-grip class; noise has its own shorter list.
QStringList ClassesEtiquettePneu()
{
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
}

QStringList ClassesBruitPneu() { return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}; }

// An unknown code gives an empty text, and EnregistrerTechnique relies on that to refuse it. A
// season added to SaisonsPneu needs its label here as well.
QString LibelleSaisonPneu(const QString& code)
{
    if (code == QLatin1String("ETE"))
        return Traduire(QStringLiteral("Été"));
    if (code == QLatin1String("HIVER"))
        return Traduire(QStringLiteral("Hiver"));
    if (code == QLatin1String("4S"))
        return Traduire(QStringLiteral("Toutes saisons"));
    return {};
}

// --- Tyre sizes

bool DimensionPneuPlausible(int32_t largeur, int32_t serie, double diametre)
{
    // A series of 0 means that the size states none, as in "195 R14", and is accepted. The bounds
    // are inclusive, so a diameter of 24.5 passes and a diameter of 0 fails.
    return largeur >= 100 && largeur <= 455 && (serie == 0 || (serie >= 20 && serie <= 100)) && diametre >= 10 &&
           diametre <= 24.5;
}

// Tries three notations in turn and reports whether the size found is plausible. The outputs are
// reset first, but a size that is read and then judged implausible leaves its numbers in them, so
// callers must go by the return value.
bool AnalyserDimensionPneu(const QString& texte, int32_t& largeur, int32_t& serie, double& diametre)
{
    largeur = serie = 0;
    diametre = 0;
    const QString t = Rogner(texte).toUpper().replace(u',', u'.');
    if (t.isEmpty())
        return false;
    // Width, series and diameter, with a slash or a blank after the width and up to two letters
    // before the diameter: "205/55 R16 91V", "205 55 16" and "225/70 R19.5" all match. What
    // follows the diameter is ignored, provided it starts with a blank or a letter.
    static const QRegularExpression complet(
        QStringLiteral("^(\\d{3})\\s*[/ ]\\s*(\\d{2,3})\\s*[A-Z]{0,2}\\s*(\\d{2}(?:\\.\\d)?)(?:\\s.*|[A-Z].*)?$"));
    // Without a series at least one letter is required before the diameter, as in "195 R14", and
    // any further text must be set off by a blank.
    static const QRegularExpression sansSerie(QStringLiteral("^(\\d{3})\\s*[A-Z]{1,2}\\s*(\\d{2}(?:\\.\\d)?)(?:\\s.*)?$"));
    // Digits only, in the form ClePneu produces: "2055516" is 205, 55, 16. An eighth digit is
    // accepted only if it is 5 and adds half an inch, so "22570195" is 225, 70, 19.5.
    static const QRegularExpression compact(QStringLiteral("^(\\d{3})(\\d{2})(\\d{2})(5)?$"));
    QRegularExpressionMatch m = complet.match(t);
    if (m.hasMatch()) {
        largeur = m.captured(1).toInt();
        serie = m.captured(2).toInt();
        diametre = m.captured(3).toDouble();
    } else if ((m = sansSerie.match(t)).hasMatch()) {
        largeur = m.captured(1).toInt();
        diametre = m.captured(2).toDouble();
    } else if ((m = compact.match(t)).hasMatch()) {
        largeur = m.captured(1).toInt();
        serie = m.captured(2).toInt();
        diametre = m.captured(3).toInt() + (m.captured(4).isEmpty() ? 0.0 : 0.5);
    } else {
        return false;
    }
    return DimensionPneuPlausible(largeur, serie, diametre);
}

// The digits run together without separators: 205/55 R16 gives "2055516", 225/70 R19.5 gives
// "22570195", and a series of 0 is left out, so 195 R14 gives "19514". An empty key means that
// there is no usable size.
QString ClePneu(int32_t largeur, int32_t serie, double diametre)
{
    if (largeur <= 0 || diametre <= 0)
        return {};
    return QString::number(largeur) + (serie > 0 ? QString::number(serie) : QString()) + TexteDiametre(diametre, QString());
}

QString ClePneuDeTexte(const QString& texte)
{
    // Left uninitialised because AnalyserDimensionPneu sets all three before it does anything
    // else, and ClePneu is reached only when it succeeds.
    int32_t l, s;
    double d;
    return AnalyserDimensionPneu(texte, l, s, d) ? ClePneu(l, s, d) : QString();
}

// SQL counterpart of DimensionComplete, without the XL mark, for queries that show the size as a
// column; a is the alias placed before each column name. It yields NULL without a width or a
// diameter. The COALESCE calls matter because joining a NULL with || would make the whole text
// NULL. A change of layout must be made in both places.
QString SqlDimensionPneu(const QString& a)
{
    return QStringLiteral("CAST(CASE WHEN COALESCE(") + a + QStringLiteral(".PNEU_LARGEUR, 0) > 0 AND COALESCE(") + a +
           QStringLiteral(".PNEU_DIAMETRE, 0) > 0") + QStringLiteral(" THEN ") + a + QStringLiteral(".PNEU_LARGEUR") +
           QStringLiteral(" || IIF(COALESCE(") + a + QStringLiteral(".PNEU_SERIE, 0) > 0, '/' || ") + a +
           QStringLiteral(".PNEU_SERIE, '')") + QStringLiteral(" || ' R' || IIF(") + a +
           QStringLiteral(".PNEU_DIAMETRE = TRUNC(") + a + QStringLiteral(".PNEU_DIAMETRE),") +
           QStringLiteral(" CAST(CAST(") + a + QStringLiteral(".PNEU_DIAMETRE AS INTEGER) AS VARCHAR(3)),") +
           QStringLiteral(" REPLACE(CAST(") + a + QStringLiteral(".PNEU_DIAMETRE AS VARCHAR(6)), '.', ','))") +
           QStringLiteral(" || IIF(COALESCE(") + a + QStringLiteral(".PNEU_CHARGE, '') <> '' OR COALESCE(") + a +
           QStringLiteral(".PNEU_VITESSE, '') <> '',") + QStringLiteral(" ' ' || COALESCE(TRIM(") + a +
           QStringLiteral(".PNEU_CHARGE), '') || COALESCE(TRIM(") + a + QStringLiteral(".PNEU_VITESSE), ''), '')") +
           QStringLiteral(" ELSE NULL END AS VARCHAR(30))");
}

// Returns conditions that each begin with OR, to be appended to an existing condition on the same
// alias; a blank text returns nothing and leaves that condition as it was. Part references are
// matched anywhere in the column, ignoring case.
QString SqlRechercheTechnique(const QString& a, const QString& texte)
{
    const QString t = Rogner(texte).toUpper();
    if (t.isEmpty())
        return {};
    const QString p = LitteralSql(QStringLiteral("%") + t + QStringLiteral("%"));
    QString r = QStringLiteral(" OR UPPER(") + a + QStringLiteral(".PIECE_REF_ORIGINE) LIKE ") + p +
                QStringLiteral(" OR UPPER(") + a + QStringLiteral(".PIECE_REF_EQUIPEMENTIER) LIKE ") + p;
    // A text that reads as a full tyre size is compared by its key, so "205/55 R16" and "2055516"
    // find the same rows. This relies on PNEU_CLE holding the form built by ClePneu;
    // EnregistrerTechnique does not list that column among those it writes.
    const QString cle = ClePneuDeTexte(texte);
    if (!cle.isEmpty())
        return r + QStringLiteral(" OR ") + a + QStringLiteral(".PNEU_CLE = ") + LitteralSql(cle);
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]+$"));
    // A size still being typed, such as "20555", is searched as the beginning of a key. Three
    // digits or fewer are left out: they give no more than a width.
    if (t.size() > 3 && chiffres.match(t).hasMatch())
        r += QStringLiteral(" OR ") + a + QStringLiteral(".PNEU_CLE STARTING WITH ") + LitteralSql(t);
    return r;
}

// --- Reading and writing

TxTechniqueArticle LireTechnique(int32_t idArticle)
{
    // An invalid id or an article without a row gives a default record that still carries the id,
    // so the result can be filled in and saved without a special case.
    TxTechniqueArticle d;
    d.IdArticle = idArticle;
    if (idArticle <= 0)
        return d;
    auto q = Connexion().Requete(QStringLiteral("SELECT * FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = :ID"));
    q->Lier(QStringLiteral("ID"), idArticle);
    if (!q->Ouvrir())
        return d;
    // Only a reference into the query object, so q has to live until the last field is read.
    const TxRequete& r = *q;
    const auto T = [&](const char* c) { return Rogner(r[QString::fromLatin1(c)].Texte()); };
    const auto B = [&](const char* c) { return r[QString::fromLatin1(c)].Booleen(false); };
    d.PneuLargeur = r["PNEU_LARGEUR"].Entier();
    d.PneuSerie = r["PNEU_SERIE"].Entier();
    d.PneuDiametre = r["PNEU_DIAMETRE"].Double();
    d.PneuCharge = T("PNEU_CHARGE");
    d.PneuVitesse = T("PNEU_VITESSE");
    d.PneuSaison = T("PNEU_SAISON");
    d.PneuMarque = T("PNEU_MARQUE");
    d.PneuProfil = T("PNEU_PROFIL");
    d.PneuRenforce = B("PNEU_RENFORCE");
    d.PneuRunflat = B("PNEU_RUNFLAT");
    d.PneuEnergie = T("PNEU_ENERGIE");
    d.PneuMouille = T("PNEU_MOUILLE");
    d.PneuBruitDb = r["PNEU_BRUIT_DB"].Entier();
    d.PneuBruitClasse = T("PNEU_BRUIT_CLASSE");
    d.PneuNeige = B("PNEU_NEIGE");
    d.PneuGlace = B("PNEU_GLACE");
    d.PneuEprel = T("PNEU_EPREL");
    d.FluideViscosite = T("FLUIDE_VISCOSITE");
    d.FluideAcea = T("FLUIDE_ACEA");
    d.FluideApi = T("FLUIDE_API");
    d.FluideHomologations = T("FLUIDE_HOMOLOGATIONS");
    d.PieceRefOrigine = T("PIECE_REF_ORIGINE");
    d.PieceEquipementier = T("PIECE_EQUIPEMENTIER");
    d.PieceRefEquipementier = T("PIECE_REF_EQUIPEMENTIER");
    d.PieceRemplaceePar = T("PIECE_REMPLACEE_PAR");
    d.PieceReemploi = B("PIECE_REEMPLOI");
    // A dossier whose schema predates the package columns reads them empty.
    if (r.AChamp(QStringLiteral("FORFAIT_MARQUES"))) {
        d.ForfaitMarques = T("FORFAIT_MARQUES");
        d.ForfaitModeles = T("FORFAIT_MODELES");
        // The time of day is dropped here and again on saving, so validity is always compared in
        // whole days.
        d.ForfaitValideDu = r["FORFAIT_VALIDE_DU"].Date().SansHeure();
        d.ForfaitValideAu = r["FORFAIT_VALIDE_AU"].Date().SansHeure();
    }
    return d;
}

// Works on a copy, so the caller's record keeps its untrimmed texts and its fields of other
// natures. Raises EZov with a translated message at the first rule broken, before anything is
// written.
void EnregistrerTechnique(const TxTechniqueArticle& donnees)
{
    if (donnees.IdArticle <= 0)
        return;
    TxTechniqueArticle d = donnees;
    // The nature comes from the stored article, not from the caller. Filtering comes before the
    // checks so that a leftover tyre field on a fluid cannot block the save; it also means that
    // after a change of nature the next save discards the old nature's data.
    d.GarderPour(LireArticleRivura(d.IdArticle).Nature);
    // Codes are put in upper case before the checks below, which compare them exactly: " ete " is
    // accepted as "ETE". Names and references in the next loop keep their case.
    for (QString* t : {&d.PneuCharge, &d.PneuVitesse, &d.PneuSaison, &d.PneuEnergie, &d.PneuMouille, &d.PneuBruitClasse,
                       &d.FluideViscosite})
        *t = Rogner(*t).toUpper();
    for (QString* t : {&d.PneuMarque, &d.PneuProfil, &d.PneuEprel, &d.FluideAcea, &d.FluideApi, &d.FluideHomologations,
                       &d.PieceRefOrigine, &d.PieceEquipementier, &d.PieceRefEquipementier, &d.PieceRemplaceePar,
                       &d.ForfaitMarques, &d.ForfaitModeles})
        *t = Rogner(*t);
    d.ForfaitValideDu = d.ForfaitValideDu.SansHeure();
    d.ForfaitValideAu = d.ForfaitValideAu.SansHeure();

    // Either end may stay open, and a package valid for a single day, with both dates equal, is
    // accepted.
    if (!d.ForfaitValideDu.EstVide() && !d.ForfaitValideAu.EstVide() && d.ForfaitValideAu < d.ForfaitValideDu)
        throw EZov(Traduire(QStringLiteral("La validité du forfait finit avant de commencer.")));
    // The size is either wholly absent or plausible as a whole: 205/55 without a diameter is
    // refused because 0 is below the minimum of 10.
    if ((d.PneuLargeur != 0 || d.PneuSerie != 0 || d.PneuDiametre != 0) &&
        !DimensionPneuPlausible(d.PneuLargeur, d.PneuSerie, d.PneuDiametre))
        throw EZov(Traduire(QStringLiteral("La dimension du pneu est incomplète : il lui faut une largeur, une série et un "
                                           "diamètre, comme 205/55 R16.")));
    // The label lookup doubles as the check, since only known codes have a label.
    if (!d.PneuSaison.isEmpty() && LibelleSaisonPneu(d.PneuSaison).isEmpty())
        throw EZov(Traduire(QStringLiteral("La saison d'un pneu est été, hiver ou toutes saisons.")));
    if ((!d.PneuEnergie.isEmpty() && !Parmi(d.PneuEnergie, ClassesEtiquettePneu())) ||
        (!d.PneuMouille.isEmpty() && !Parmi(d.PneuMouille, ClassesEtiquettePneu())))
        throw EZov(Traduire(QStringLiteral("Sur l'étiquette d'un pneu, le carburant et le sol mouillé se classent de A à E.")));
    if (!d.PneuBruitClasse.isEmpty() && !Parmi(d.PneuBruitClasse, ClassesBruitPneu()))
        throw EZov(Traduire(QStringLiteral("Sur l'étiquette d'un pneu, le bruit se classe de A à C.")));
    if (d.PneuBruitDb < 0 || d.PneuBruitDb > 120)
        throw EZov(Traduire(QStringLiteral("Le bruit d'un pneu se dit en décibels, entre 0 et 120.")));

    const bool existe = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = ?"),
                                                   {d.IdArticle}, 0) == 1;
    // An article with nothing left to store keeps no row: an existing one is deleted and none is
    // inserted.
    if (d.Vide()) {
        if (existe)
            Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = ?"), {d.IdArticle});
        return;
    }
    // Inserts or updates by ID_ARTICLE. The parameters are positional, so the column list, the
    // question marks and the values below must stay in the same order and number. The lengths
    // given to TexteCoupe limit what is stored, and longer texts are cut silently.
    Connexion().Executer(
        QStringLiteral(
            "UPDATE OR INSERT INTO ARTICLES_TECHNIQUE (ID_ARTICLE, PNEU_LARGEUR, PNEU_SERIE, PNEU_DIAMETRE, PNEU_CHARGE, "
            "PNEU_VITESSE, PNEU_SAISON, PNEU_MARQUE, PNEU_PROFIL, PNEU_RENFORCE, PNEU_RUNFLAT, PNEU_ENERGIE, PNEU_MOUILLE, "
            "PNEU_BRUIT_DB, PNEU_BRUIT_CLASSE, PNEU_NEIGE, PNEU_GLACE, PNEU_EPREL, FLUIDE_VISCOSITE, FLUIDE_ACEA, "
            "FLUIDE_API, FLUIDE_HOMOLOGATIONS, PIECE_REF_ORIGINE, PIECE_EQUIPEMENTIER, PIECE_REF_EQUIPEMENTIER, "
            "PIECE_REMPLACEE_PAR, PIECE_REEMPLOI, FORFAIT_MARQUES, FORFAIT_MODELES, FORFAIT_VALIDE_DU, FORFAIT_VALIDE_AU) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "MATCHING (ID_ARTICLE)"),
        {d.IdArticle,
         EntierOuNull(d.PneuLargeur),
         EntierOuNull(d.PneuSerie),
         d.PneuDiametre != 0 ? QVariant(d.PneuDiametre) : QVariant(),
         TexteCoupe(d.PneuCharge, 8),
         TexteCoupe(d.PneuVitesse, 4),
         TexteCoupe(d.PneuSaison, 6),
         TexteCoupe(d.PneuMarque, 40),
         TexteCoupe(d.PneuProfil, 60),
         d.PneuRenforce,
         d.PneuRunflat,
         TexteCoupe(d.PneuEnergie, 1),
         TexteCoupe(d.PneuMouille, 1),
         EntierOuNull(d.PneuBruitDb),
         TexteCoupe(d.PneuBruitClasse, 1),
         d.PneuNeige,
         d.PneuGlace,
         TexteCoupe(d.PneuEprel, 12),
         TexteCoupe(d.FluideViscosite, 12),
         TexteCoupe(d.FluideAcea, 40),
         TexteCoupe(d.FluideApi, 20),
         TexteCoupe(d.FluideHomologations, 250),
         TexteCoupe(d.PieceRefOrigine, 40),
         TexteCoupe(d.PieceEquipementier, 40),
         TexteCoupe(d.PieceRefEquipementier, 40),
         TexteCoupe(d.PieceRemplaceePar, 40),
         d.PieceReemploi,
         TexteCoupe(d.ForfaitMarques, 120),
         TexteCoupe(d.ForfaitModeles, 200),
         DateOuNull(d.ForfaitValideDu),
         DateOuNull(d.ForfaitValideAu)});
}

// --- Packages

QString NormerNom(const QString& texte)
{
    // Makes names comparable whatever their accents and case: " Citroën " becomes "CITROEN". The
    // upper case follows the application's default locale.
    return QLocale().toUpper(OterAccents(Rogner(texte)));
}

// The list is free text separated by commas, semicolons or slashes. An empty list, or one made of
// separators only, sets no restriction and accepts any value, even an empty one; a list with names
// refuses an empty value.
bool ListeAccepte(const QString& liste, const QString& valeur)
{
    static const QRegularExpression separateurs(QStringLiteral("[,;/]"));
    QStringList pieces;
    for (const QString& p : liste.split(separateurs)) {
        const QString n = NormerNom(p);
        if (!n.isEmpty())
            pieces << n;
    }
    if (pieces.isEmpty())
        return true;
    const QString v = NormerNom(valeur);
    if (v.isEmpty())
        return false;
    // The blank after the name makes it match whole words: "CLIO" accepts "CLIO" and "CLIO IV" but
    // not "CLIOSPORT".
    for (const QString& p : pieces)
        if (v == p || v.startsWith(p + u' '))
            return true;
    return false;
}

// Returns the first reason why the package does not suit the document, or an empty text. Dates are
// tested before vehicles, so at most one warning comes out. marques and modeles are parallel
// lists, one entry per vehicle; modeles may be shorter.
QString AvertissementForfait(const TxTechniqueArticle& d, const QString& code, DateHeure date, const QStringList& marques,
                             const QStringList& modeles)
{
    // Without its time, a document dated the last day of validity at 15:00 still falls within the
    // period; both ends are inclusive. A document without a date skips the two period checks.
    const DateHeure jour = date.SansHeure();
    const auto texteDate = [](DateHeure x) { return x.VersDate().toString(QStringLiteral("dd/MM/yyyy")); };
    if (!d.ForfaitValideDu.EstVide() && date.Jours() > 0 && d.ForfaitValideDu > jour)
        return Format(Traduire(QStringLiteral("Le forfait %s ne vaut qu'à partir du %s.")), {code, texteDate(d.ForfaitValideDu)});
    if (!d.ForfaitValideAu.EstVide() && date.Jours() > 0 && d.ForfaitValideAu < jour)
        return Format(Traduire(QStringLiteral("Le forfait %s ne vaut plus depuis le %s.")), {code, texteDate(d.ForfaitValideAu)});
    if (d.ForfaitMarques.isEmpty() && d.ForfaitModeles.isEmpty())
        return {};
    QStringList vehicules;
    bool marqueAcceptee = false, vehiculeAccepte = false;
    for (qsizetype i = 0; i < marques.size(); ++i) {
        const QString marque = Rogner(marques[i]);
        // A vehicle of unknown brand cannot be judged, so it is neither tested nor named in the
        // warning.
        if (marque.isEmpty())
            continue;
        const QString modele = i < modeles.size() ? Rogner(modeles[i]) : QString();
        vehicules << (modele.isEmpty() ? marque : marque + u' ' + modele);
        // Brand and model must fit the same vehicle: a brand accepted on one and a model on
        // another do not add up. With no brand list every brand passes and the model decides
        // alone.
        if (ListeAccepte(d.ForfaitMarques, marque)) {
            marqueAcceptee = true;
            if (d.ForfaitModeles.isEmpty() || (i < modeles.size() && ListeAccepte(d.ForfaitModeles, modele)))
                vehiculeAccepte = true;
        }
    }
    // One suitable vehicle is enough for the whole document, and a document without a known
    // vehicle gets no warning.
    if (vehicules.isEmpty() || vehiculeAccepte)
        return {};
    // Names what failed: the models when some brand was accepted, otherwise the brands. When a
    // brand was accepted but no vehicle was, the model list is necessarily filled in, so the
    // message has something to name.
    return Format(Traduire(QStringLiteral("Le forfait %s est fait pour %s ; le véhicule du document : %s.")),
                  {code, marqueAcceptee ? d.ForfaitModeles : d.ForfaitMarques, vehicules.join(QStringLiteral(", "))});
}

// Collects the warnings of a document's articles in the order of ids. An article present on
// several lines is examined once, and ids of 0 or less are skipped.
QStringList AvertissementsForfaits(const QVector<int32_t>& ids, DateHeure date, const QStringList& marques,
                                   const QStringList& modeles)
{
    QStringList r;
    QVector<int32_t> vus;
    for (int32_t id : ids) {
        if (id <= 0 || vus.contains(id))
            continue;
        vus.push_back(id);
        // Leaves out articles without any package condition, so the full record and the code are
        // read only for those that could give a warning.
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = ? AND "
                                                      "(FORFAIT_MARQUES IS NOT NULL OR FORFAIT_MODELES IS NOT NULL OR "
                                                      "FORFAIT_VALIDE_DU IS NOT NULL OR FORFAIT_VALIDE_AU IS NOT NULL)"),
                                       {id}, 0) == 0)
            continue;
        const TxTechniqueArticle d = LireTechnique(id);
        const QString code =
            Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, QString()));
        const QString a = AvertissementForfait(d, code, date, marques, modeles);
        if (!a.isEmpty())
            r << a;
    }
    return r;
}

} // namespace zov
