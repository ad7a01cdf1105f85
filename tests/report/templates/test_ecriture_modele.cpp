/*
 * Checks that a template written as text keeps its canonical form, reads back unchanged and
 * reaches the disk whole or not at all. Two builders supply the models: Facture matches a stored
 * fixture, while Complet pushes options and numbers to the edges of their forms. The tests compare
 * text rather than fields, because writing rounds numbers and leaves out defaults. Refused models
 * are saved over a good file, whose bytes must survive.
 */
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Refus;

namespace {

// ZOV_RACINE must hold the root of the source tree. The file is opened without text mode, so its
// line ends arrive as stored. A file that cannot be opened fails the test and yields an empty
// string.
QString Fixture(const char* nom)
{
    QFile f(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/report/fixtures/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return QString::fromUtf8(f.readAll());
}

// The block owns the zone through a unique_ptr, so the returned reference stays valid when later
// zones make the vector grow. Bloc relies on the same property, which lets Facture and Complet
// keep several references at once.
TxZone& Zone(TxBloc& b, TxSorteZone sorte, double x, double y, double l, double h)
{
    auto z = std::make_unique<TxZone>();
    z->Sorte = sorte;
    z->X = x;
    z->Y = y;
    z->Largeur = l;
    z->Hauteur = h;
    b.Zones.push_back(std::move(z));
    return *b.Zones.back();
}

TxBloc& Bloc(TxModele& m, const QString& nom, double hauteur)
{
    m.Blocs.push_back(std::make_unique<TxBloc>());
    m.Blocs.back()->Nom = nom;
    m.Blocs.back()->Hauteur = hauteur;
    return *m.Blocs.back();
}

// The result must match facture.modele byte for byte, so a change here needs the same change in
// that fixture. Blocks and zones must also stay in the fixture's order.
std::unique_ptr<TxModele> Facture()
{
    auto m = std::make_unique<TxModele>();
    m->TypeEdition = QStringLiteral("FACTURE");
    m->Libelle = QStringLiteral("Facture");
    m->MargeBas = 15;
    m->Script = QStringLiteral("Rem exemple");
    TxBloc& e = Bloc(*m, QStringLiteral("Entete"), 30);
    e.Attributs.Ajouter(abSautAvant);
    TxZone& t = Zone(e, szTexte, 10, 10, 80, 8);
    t.Texte = QStringLiteral("Facture");
    t.Style.Taille = 16;
    t.Style.Gras = true;
    TxZone& c = Zone(e, szChamp, 10, 20, 60, 5);
    c.Prefixe = QStringLiteral("Liste");
    c.Champ = QStringLiteral("Champ");
    c.Format = QStringLiteral("0.00");
    c.Style.Aligne = alDroite;
    TxZone& k = Zone(e, szCadre, 5, 5, 200, 25);
    k.Epaisseur = 0.5;
    k.Arrondi = 2;
    TxBloc& p = Bloc(*m, QStringLiteral("Pied"), 12.5);
    // A line is written with its end point X2, Y2 in the places where other zones have width and
    // height.
    TxZone& l = Zone(p, szLigne, 5, 2, 200, 0);
    l.X2 = 205;
    l.Y2 = 2;
    TxZone& b = Zone(p, szCodeBarre, 150, 3, 50, 8);
    b.Prefixe = QStringLiteral("Liste");
    b.Champ = QStringLiteral("Code article");
    b.TypeCodeBarre = QStringLiteral("EAN-13");
    b.TexteInclus = true;
    return m;
}

// Every option at least once, values at the edges of their forms.
std::unique_ptr<TxModele> Complet()
{
    auto m = std::make_unique<TxModele>();
    m->TypeEdition = QStringLiteral("Édition spéciale");
    m->Numero = -3;
    m->Libelle = QStringLiteral("Un \"libellé\" ; avec tout");
    // Numbers are written with at most three decimals: 100.0 / 3 becomes 33.333, and the height
    // 1.0 / 3 further down becomes 0.333.
    m->LargeurPage = 100.0 / 3;
    m->HauteurPage = 50;
    m->MargeHaut = 0;
    m->PoliceParDefaut = QStringLiteral("Times New Roman");
    m->TailleParDefaut = 10;
    m->Verrouille = true;
    m->Script = QStringLiteral("x = 1\r\nfin ; pas la fin\nVoir x\r\n");
    TxBloc& a = Bloc(*m, QStringLiteral("Corps des lignes"), 1.0 / 3);
    a.Attributs = {abNonImprime, abSautAvant, abSautApres, abBasDePage, abVide};
    // Rounding and size at the extremes: 0.0004 is written as 0, and 1e7 as 10000000 rather than
    // with an exponent.
    TxZone& t = Zone(a, szTexte, -1.5, 123456.789, 0.0004, 1e7);
    t.Texte = QString();
    t.Replie = true;
    // The values follow the order of the style's fields: font, size, bold, italic, underline,
    // horizontal and vertical alignment, ink, background.
    t.Style = {QStringLiteral("times new roman"), 10.0004, true, true, true, alCentre, avMilieu, 0x123456, 0xABCDEF};
    TxZone& c = Zone(a, szChamp, 1, 2, 3, 4);
    c.Champ = QStringLiteral("Total TTC");
    c.Format = QStringLiteral("# ##0,00 \"€\"");
    c.Statistique = stMaximum;
    c.Deborde = c.BasDeBloc = true;
    c.Style.Police = QStringLiteral("Arial");
    c.Style.Taille = 7.25;
    c.Style.Aligne = alDroite;
    c.Style.AligneV = avBas;
    // The largest 32-bit signed integer must pass through without overflow.
    c.Lien = 2147483647;
    TxZone& f = Zone(a, szFormule, 1, 2, 3, 4);
    // Mixed line ends inside one formula: LF after the first line, CR LF after the second.
    f.Formule = QStringLiteral("Si a alors\n  b\r\nFinSi\n");
    f.Statistique = stCumul;
    TxZone& v = Zone(a, szFormule, 1, 2, 3, 4);
    v.Formule = QStringLiteral("fin de ligne\r");
    TxZone& i = Zone(a, szImage, 1, 2, 3, 4);
    i.Prefixe = QStringLiteral("DefSte");
    i.Champ = QStringLiteral("png");
    TxZone& j = Zone(a, szImage, 1, 2, 3, 4);
    j.Fichier = QStringLiteral("C:\\logos\\société.png");
    j.Lien = 1;
    TxBloc& b = Bloc(*m, QStringLiteral("Pied"), 0);
    TxZone& l = Zone(b, szLigne, 0, 0, 0, 0);
    l.X2 = -5;
    l.Y2 = 1e-4;
    // 0.3002 rounds to the default thickness, so no epaisseur is written for this line, whereas
    // the 0 of the first frame below is written out.
    l.Epaisseur = 0.3002;
    l.DoubleTrait = true;
    l.Style.Encre = 0xFF0000;
    TxZone& k = Zone(b, szCadre, 0, 0, 10, 10);
    // 0.0004 rounds to 0 and the arrondi option disappears; the next frame's 1.0 / 3 stays as
    // 0.333.
    k.Arrondi = 0.0004;
    k.Ouvert = {bcHaut, bcBas};
    k.Style.Fond = 0xFFFFFF;
    k.Epaisseur = 0;
    TxZone& k2 = Zone(b, szCadre, 0, 0, 10, 10);
    k2.Ouvert = {bcBas};
    k2.Arrondi = 1.0 / 3;
    TxZone& e = Zone(b, szCodeBarre, 0, 0, 10, 10);
    // The space in the list name and the dot in the field name each force brackets: [Ma
    // liste].[a.b]. Without them the dot would read as the separator between the two.
    e.Prefixe = QStringLiteral("Ma liste");
    e.Champ = QStringLiteral("a.b");
    e.TypeCodeBarre = QStringLiteral("ITF");
    e.OrientationCodeBarre = QStringLiteral("Inverse");
    e.Style.Police = QStringLiteral("Code128");
    TxZone& e2 = Zone(b, szCodeBarre, 0, 0, 10, 10);
    e2.Champ = QStringLiteral("Code");
    // Crochets keeps the brackets on a name that does not need them, giving [Code]. NORMAL is the
    // default orientation whatever its case, so it is not written.
    e2.Crochets = true;
    e2.OrientationCodeBarre = QStringLiteral("NORMAL");
    return m;
}

TEST(EcritureModele, Facture)
{
    EXPECT_EQ(TexteModele(*Facture()), Fixture("facture.modele"));
}

// The canonical text reads back into a model that writes the same bytes.
TEST(EcritureModele, AllerRetour)
{
    auto crlf = Facture();
    crlf->Script = Fixture("complet.script").replace(u'\n', QStringLiteral("\r\n"));
    // Bodies ending with a CR under LF terminators keep their CR.
    auto cr = Facture();
    cr->Script = QStringLiteral("x\r");
    Zone(*cr->Blocs[0], szFormule, 0, 0, 1, 1).Formule = QStringLiteral("\r");
    // A braced list cannot hand over unique_ptr elements, so the models travel as raw pointers.
    // The garde variable takes each one back at the top of its turn.
    for (TxModele* m : {Facture().release(), crlf.release(), Complet().release(), cr.release()}) {
        std::unique_ptr<TxModele> garde(m);
        const QString texte = TexteModele(*m);
        const auto relu = LireModeleTexte(texte);
        EXPECT_EQ(TexteModele(*relu), texte) << texte.toStdString();
        // The script is compared apart from the text, since its line ends must come back exactly,
        // including CR LF and a lone CR at the end.
        EXPECT_EQ(relu->Script, m->Script);
    }
}

TEST(EcritureModele, Formes)
{
    const QString t = TexteModele(*Complet());
    const QStringList lignes = t.split(QStringLiteral("\r\n"));
    // Whole lines are matched, so an expected line also proves that no further option was written
    // after it.
    const auto contient = [&](const char* ligne) { return lignes.contains(U(ligne)); };
    // The script holds a CR LF: the whole text takes it.
    EXPECT_TRUE(t.startsWith(U("; Modèle Zov Report\r\nmodele\r\n")));
    EXPECT_TRUE(t.endsWith(U("\r\nfin\r\n")));
    EXPECT_TRUE(contient("  type      \"Édition spéciale\""));
    EXPECT_TRUE(contient("  numero    -3"));
    EXPECT_TRUE(contient("  libelle   \"Un \"\"libellé\"\" ; avec tout\""));
    EXPECT_TRUE(contient("  page      largeur 33.333 hauteur 50"));
    EXPECT_TRUE(contient("  marges    0 10 10 10"));
    EXPECT_TRUE(contient("  police    \"Times New Roman\" 10"));
    EXPECT_TRUE(contient("  verrouille"));
    EXPECT_TRUE(contient("bloc \"Corps des lignes\""));
    EXPECT_TRUE(contient("  hauteur   0.333"));
    EXPECT_TRUE(contient("  attributs C SAV SAP B V"));
    // A font equal to the default but for case, and a size equal once written, are not written.
    EXPECT_TRUE(contient("  texte       -1.5 123456.789      0 10000000 \"\" replie gras italique souligne aligne centre "
                         "vertical milieu encre 123456 fond ABCDEF"));
    // Keywords are padded to 9 characters and each number is set flush right in 6. A longer
    // number, such as 123456.789 above, widens its column instead of being cut.
    EXPECT_TRUE(contient("  champ          1      2      3      4 [Total TTC] format \"# ##0,00 \"\"€\"\"\" stat maximum deborde "
                         "basdebloc police Arial taille 7.25 aligne droite vertical bas lien 2147483647"));
    // The zone's own default font is Arial while this template's is Times New Roman, so Arial has
    // to be written. Images, lines and frames carry no font.
    EXPECT_TRUE(contient("  formule        1      2      3      4 stat cumul police Arial"));
    EXPECT_TRUE(contient("  image          1      2      3      4 DefSte.[png]"));
    EXPECT_TRUE(contient("  image          1      2      3      4 \"C:\\logos\\société.png\" lien 1"));
    EXPECT_TRUE(contient("  ligne          0      0     -5      0 encre FF0000 double"));
    EXPECT_TRUE(contient("  cadre          0      0     10     10 fond FFFFFF epaisseur 0 ouvert haut bas"));
    EXPECT_TRUE(contient("  cadre          0      0     10     10 arrondi 0.333 ouvert bas"));
    EXPECT_TRUE(contient("  codebarre      0      0     10     10 [Ma liste].[a.b] type ITF police Code128 orientation inverse"));
    EXPECT_TRUE(contient("  codebarre      0      0     10     10 [Code] police Arial"));
    // The hyphen makes EAN-13 need quotes, whereas ITF stands bare.
    EXPECT_TRUE(TexteModele(*Facture()).contains(QStringLiteral(" type \"EAN-13\" ")));
}

TEST(EcritureModele, EnTete)
{
    TxModele m;
    // A head line already starting with ";" after blanks is kept as it is. Any other gets "; " in
    // front, so an empty string becomes "; " and still reads as a comment.
    m.EnTete = QStringList{QStringLiteral("  ; gardé"), QStringLiteral("préfixé"), QString()};
    EXPECT_TRUE(TexteModele(m).startsWith(U("  ; gardé\n; préfixé\n; \nmodele\n")));
    // The default head line comes back as a head comment and stays.
    TxModele vide;
    const auto relu = LireModeleTexte(TexteModele(vide));
    EXPECT_EQ(relu->EnTete, QStringList{U("; Modèle Zov Report")});
    EXPECT_EQ(TexteModele(*relu), TexteModele(vide));
}

TEST(EcritureModele, Ecrire)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/facture.modele");
    EcrireModele(*Facture(), chemin);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), TexteModele(*Facture()).toUtf8()); // no byte-order mark
    f.close();
    // Hidden files are listed too, so a leftover working file would show up here.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"facture.modele"});

    // What would not read back is refused, and the file stays as it was.
    const auto refus = [&](const std::function<void(TxModele&)>& changer) {
        // Each case starts from a fresh Facture, so one change cannot hide behind another.
        auto m = Facture();
        changer(*m);
        return Refus<ExReport>([&] { EcrireModele(*m, chemin); });
    };
    // Each change breaks one rule of the format: a line break in a quoted label, a script line
    // reading "fin" that would close the section early, a CR inside a text, two blocks of one
    // name, a height that is not a number, a line break in a head comment, and a lone surrogate,
    // which has no UTF-8 form.
    const std::function<void(TxModele&)> changements[] = {
        [](TxModele& m) { m.Libelle = QStringLiteral("deux\nlignes"); },
        [](TxModele& m) { m.Script = QStringLiteral("x = 1\n  fin\ny = 2"); },
        [](TxModele& m) { m.Blocs[0]->Zones[0]->Texte = QStringLiteral("a\rb"); },
        [](TxModele& m) { m.Blocs[1]->Nom = m.Blocs[0]->Nom; },
        [](TxModele& m) { m.Blocs[0]->Hauteur = std::nan(""); },
        [](TxModele& m) { m.EnTete = QStringList{QStringLiteral("; a\nb")}; },
        [](TxModele& m) { m.Libelle = QString(QChar(0xD800)); },
    };
    for (const auto& changer : changements)
        EXPECT_TRUE(refus(changer).startsWith(U("Le modèle ne peut pas être enregistré : "))) << refus(changer).toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After seven refusals the file still holds the first save, so a model has to be checked
    // before the target is touched.
    EXPECT_EQ(f.readAll(), TexteModele(*Facture()).toUtf8());
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"facture.modele"});

    // A folder that does not exist: a French error, nothing created.
    const QString ailleurs = dossier.path() + QStringLiteral("/absent/facture.modele");
    EXPECT_TRUE(Refus<ExReport>([&] { EcrireModele(*Facture(), ailleurs); }).startsWith(U("Impossible d'enregistrer le modèle ")));
}

} // namespace
