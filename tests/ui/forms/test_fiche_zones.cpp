// The "Supplément" section of record forms on a real copy of the model:
// the controls each kind of field gets, the layout at several widths, the
// values read at opening and written after a save (a cleared one as NULL),
// a copy that starts from its source's values, and a failing write that
// leaves the save done.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Zones.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/forms/support/FicheEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Each test creates zone definitions, stores values straight in the database, mounts a form
// through Monter and compares three views: the controls, the form's modified flag and the columns
// of TIERS. Zone builds a definition for the CLIENT placement; CreerZones saves five of them, and
// their order fixes the index that Champ and EnBase use. The zones must exist before Monter, and
// Monter must run before any helper that goes through FFiche. Session, dpi and the modal hook are
// shared state, set in SetUp.
TxZone Zone(const QString& nom, const QString& type, int longueur = 60)
{
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
    z.Nom = nom;
    z.Libelle = QStringLiteral("Zone ") + nom;
    z.TypeZone = type;
    z.Longueur = longueur;
    // Two decimals leave room for the 12.5 and 3.5 stored by the tests below.
    if (type == QLatin1String("NOMBRE"))
        z.Decimales = 2;
    // The blank line and the spaces around Bleu are deliberate: UnControleParGenre expects three
    // choices, the third being exactly "Bleu".
    if (type == QLatin1String("CHOIX"))
        z.Choix = QStringLiteral("Rouge\nVert\n\n Bleu ");
    return z;
}

class FicheZones : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Null until Monter runs. It is shown in FFenetre and never deleted here, so it must not be
    // used once the window is reset.
    TxFicheEssai* FFiche = nullptr;
    // One entry per modal box: the texts of its labels, joined by '|'. An empty list means that no
    // box came up.
    QStringList FMessages;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("CAMILLE");
        u.Nom = QStringLiteral("Camille Martin");
        // An administrator, so that rights do not restrict the form;
        // EnConsultationLesZonesSontFigees opens another user for that case.
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Answers modal boxes in place of a user, who is not there to close them, and keeps what
        // they said for the test to check.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            return mrOk;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hook, the session and the database its form relies on
        // are still there.
        FFenetre.reset();
        // The hook captures this fixture, so it must not outlive it.
        SurMontrerModal = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // Text, number, date, yes/no and choice, in that order.
    void CreerZones()
    {
        int ordre = 0;
        // Only the first pair spells out its type; the braces after it are converted to that same
        // type.
        for (auto [nom, type] : {std::pair{"REMARQUE", "TEXTE"}, {"REMISE", "NOMBRE"}, {"VISITE", "DATE"},
                                 {"FIDELE", "OUI_NON"}, {"COULEUR", "CHOIX"}}) {
            TxZone z = Zone(QString::fromLatin1(nom), QString::fromLatin1(type));
            // Runs from 1 to 5, while the controls are indexed from 0: REMARQUE is control 0 and
            // COULEUR control 4.
            z.Ordre = ++ordre;
            // Gives TIERS a column named ZS_ plus the zone's name, such as ZS_REMISE, which the
            // tests then query directly.
            TxZones::Creer(z);
        }
    }
    // Inserts a bare customer and returns its generated id, or 0 if none comes back. No zone value
    // is set, so a test writes its own or counts on NULL.
    qint64 NouveauTiers(const QString& code)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"), {code}, 0);
        });
        return id;
    }
    // The key is what the form opens, empty for a new record; table and id tell it which row holds
    // the zone values, and an empty table means no target. A non-zero source makes it a copy.
    // These properties are set before Ouvrir because the opening reads them.
    void Monter(const QString& cle, qint64 id, const QString& table = QStringLiteral("TIERS"), qint64 source = 0)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1000, 640);
        FFiche = new TxFicheEssai();
        FFiche->Placement = QStringLiteral("CLIENT");
        FFiche->Table = table;
        FFiche->IdHistorique = id;
        FFiche->Source = source;
        FFenetre->Montrer(FFiche);
        FFiche->Ouvrir(cle);
        // Lets the events posted by showing and opening run before the test looks at the controls.
        QCoreApplication::processEvents();
    }
    template <class C>
    C* Champ(int i) const
    {
        // Null when the index is out of range or the control is of another class, so C must match
        // the kind at i: 0 text, 1 number, 2 date, 3 box, 4 list.
        return qobject_cast<C*>(FFiche->ChampsZones().value(i));
    }
    // Reads the row itself, not the controls. Using the form's own zones keeps the values in the
    // same order as Champ.
    QVariantList EnBase(qint64 id) const { return TxZones::LireValeurs(QStringLiteral("CLIENT"), id, FFiche->Zones()); }
    // Asks the database directly whether the column is NULL. The column name is placed in the SQL
    // text, since a parameter can only carry a value. A missing row gives -1, hence false.
    bool ColonneNulle(qint64 id, const char* colonne) const
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT IIF(%1 IS NULL, 1, 0) FROM TIERS WHERE ID_TIERS = ?")
                                              .arg(QString::fromLatin1(colonne)),
                                          {id}, -1)
            == 1;
    }
};

TEST_F(FicheZones, PageEtColonnesSelonLaLargeur)
{
    CreerZones();
    Monter(QStringLiteral("1"), 0, QString());
    TZov_Sections* s = FFiche->Sections();
    // The form's own section plus the one for zones; without any zone there is only the first, as
    // UnControleParGenre checks.
    ASSERT_EQ(s->NbRubriques(), 2);
    const TxRubrique r = s->GetRubrique(1);
    EXPECT_EQ(r.Cle, QStringLiteral("SUPPLEMENT"));
    EXPECT_EQ(r.Libelle, QStringLiteral("Supplément"));
    EXPECT_EQ(r.Glyphe, 0xE8FD);
    ASSERT_EQ(r.Page, FFiche->PageSupplement());
    ASSERT_EQ(FFiche->ChampsZones().size(), 5);
    // Building the controls must not count as a change by the user.
    EXPECT_FALSE(FFiche->Modifiee());
    s->Activer(QStringLiteral("SUPPLEMENT"));

    // The widths sit on both sides of each threshold. At 579, (539 + 20) div 280 is 1; at 580, 560
    // div 280 is 2 and each column gets (540 - 20) / 2 = 260. At 1400 the quotient 4 is held to 3,
    // and at 150 the 110 usable pixels are raised to 160.
    struct Cas {
        int Largeur, Colonnes, LargeurColonne;
    };
    // usable = width - 40; columns = (usable + 20) div 280 within 1..3;
    // column width = (usable - 20 (columns - 1)) div columns, at least 160.
    for (const Cas& c : {Cas{500, 1, 460}, Cas{579, 1, 539}, Cas{580, 2, 260}, Cas{859, 2, 399}, Cas{860, 3, 260},
                         Cas{1400, 3, 440}, Cas{150, 1, 160}}) {
        FFiche->PageSupplement()->resize(c.Largeur, 800); // no scroll bar
        QCoreApplication::processEvents();
        // The expected columns are worked out from this width; a scroll bar would take some of it
        // and shift every figure below.
        ASSERT_EQ(FFiche->PageSupplement()->viewport()->width(), c.Largeur);
        for (int i = 0; i < 5; ++i) {
            QWidget* w = FFiche->ChampsZones()[i];
            // Fields fill row by row. At width 580, zone 3 falls in column 1 of row 1: x = 20 +
            // 280 = 300, y = 20 + 80 = 100.
            const int x = 20 + (i % c.Colonnes) * (c.LargeurColonne + 20);
            const int y = 20 + (i / c.Colonnes) * (72 + 8);
            // A check box is 24 px high and sits in the middle third of the 72 px row: zone 3
            // above is placed at y = 124.
            const bool caseACocher = qobject_cast<TZov_Case*>(w) != nullptr;
            EXPECT_EQ(w->geometry(), caseACocher ? QRect(x, y + 24, c.LargeurColonne, 24) : QRect(x, y, c.LargeurColonne, 72))
                << c.Largeur << " zone " << i;
        }
    }
    // At 144 dpi every length scales: 1000 px hold two columns only.
    FFiche->PageSupplement()->resize(1000, 400);
    ForcerPixelsParPouce(144);
    // The resize took place at 96 dpi, so the layout is run again for the new scale.
    FFiche->DisposerSupplement();
    // Margins and gaps become 30 and the step 420: usable 1000 - 60 = 940, (940 + 30) div 420 = 2
    // columns, each (940 - 30) / 2 = 455 wide.
    EXPECT_EQ(FFiche->ChampsZones()[1]->geometry(), QRect(30 + 455 + 30, 30, 455, TZov_ChampBase::HauteurStandard(144)));
    EXPECT_EQ(FFiche->ChampsZones()[3]->geometry(), QRect(30 + 455 + 30, 30 + TZov_ChampBase::HauteurStandard(144) + 12 + 36, 455, 36));
    ForcerPixelsParPouce(96);
}

TEST_F(FicheZones, UnControleParGenre)
{
    Monter(QStringLiteral("1"), 0, QString());
    EXPECT_EQ(FFiche->PageSupplement(), nullptr); // no field defined: no section
    EXPECT_EQ(FFiche->Sections()->NbRubriques(), 1);
    // Parent of the controls created below, which Qt deletes with it at the end of the test.
    QWidget page;

    // The length is held within 1 to 255: 0 gives 1, 400 gives 255, and 30 is kept.
    struct CasTexte {
        int Longueur, Max;
    };
    for (const CasTexte& c : {CasTexte{0, 1}, CasTexte{400, 255}, CasTexte{30, 30}}) {
        TxZone z = Zone(QStringLiteral("T"), QStringLiteral("TEXTE"), c.Longueur);
        auto* ch = qobject_cast<TZov_Champ*>(FFiche->CreerChampZone(&page, z));
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->LongueurMax(), c.Max);
        EXPECT_EQ(ch->parentWidget(), &page);
        EXPECT_EQ(ch->geometry(), QRect(0, 0, 200, 72));
    }
    {
        // The same limit seen through the keyboard: with length 0, typing "abc" leaves only "a".
        TxZone z = Zone(QStringLiteral("T"), QStringLiteral("TEXTE"), 0);
        auto* ch = qobject_cast<TZov_Champ*>(FFiche->CreerChampZone(&page, z));
        ch->Edit()->setText(QString());
        QTest::keyClicks(ch->Edit(), QStringLiteral("abc"));
        EXPECT_EQ(ch->Texte(), QStringLiteral("a"));
        z.Majuscules = QStringLiteral("TOUTES");
        z.Obligatoire = true;
        ch = qobject_cast<TZov_Champ*>(FFiche->CreerChampZone(&page, z));
        EXPECT_TRUE(ch->Majuscules());
        EXPECT_TRUE(ch->Obligatoire());
        EXPECT_EQ(ch->Titre(), QStringLiteral("Zone T"));
        z.TypeZone = QStringLiteral("texte"); // compared exactly: still a text field
        EXPECT_NE(qobject_cast<TZov_Champ*>(FFiche->CreerChampZone(&page, z)), nullptr);
    }

    // The flags decide, not the figures: 5 and 100 are ignored when their flag is off. With one
    // bound set, the other side opens to 1e15 or -1e15; with none, both read 0. Decimals are held
    // within 0 to 6, so 9 gives 6 and -1 gives 0.
    struct CasNombre {
        bool AvecMin, AvecMax;
        double Min, Max;
        int Decimales;
        double MinVu, MaxVu;
        int DecimalesVues;
    };
    for (const CasNombre& c : {CasNombre{false, true, 5, 100, 9, -1e15, 100, 6}, CasNombre{true, false, 5, 100, -1, 5, 1e15, 0},
                               CasNombre{false, false, 5, 100, 3, 0, 0, 3}, CasNombre{true, true, -2, 8, 2, -2, 8, 2}}) {
        TxZone z = Zone(QStringLiteral("N"), QStringLiteral("NOMBRE"));
        z.AvecMinimum = c.AvecMin;
        z.AvecMaximum = c.AvecMax;
        z.Minimum = c.Min;
        z.Maximum = c.Max;
        z.Decimales = c.Decimales;
        z.BlancSiZero = true;
        auto* n = qobject_cast<TZov_Nombre*>(FFiche->CreerChampZone(&page, z));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Minimum(), c.MinVu);
        EXPECT_EQ(n->Maximum(), c.MaxVu);
        EXPECT_EQ(n->Decimales(), c.DecimalesVues);
        EXPECT_TRUE(n->ZeroVide());
    }

    TxZone d = Zone(QStringLiteral("D"), QStringLiteral("DATE"));
    d.Obligatoire = true;
    auto* date = qobject_cast<TZov_Date*>(FFiche->CreerChampZone(&page, d));
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->Obligatoire());

    TxZone o = Zone(QStringLiteral("O"), QStringLiteral("OUI_NON"));
    auto* c = qobject_cast<TZov_Case*>(FFiche->CreerChampZone(&page, o));
    ASSERT_NE(c, nullptr);
    // The box carries its own label, and takes 24 px instead of 72.
    EXPECT_EQ(c->Libelle(), QStringLiteral("Zone O"));
    EXPECT_EQ(c->geometry(), QRect(0, 0, 200, 24));

    TxZone l = Zone(QStringLiteral("L"), QStringLiteral("CHOIX"));
    auto* liste = qobject_cast<TZov_ListeDeroulante*>(FFiche->CreerChampZone(&page, l));
    ASSERT_NE(liste, nullptr);
    // Code and label are the same text, so no code is shown. The empty entry that lets the user
    // clear the zone is not counted in the three elements.
    EXPECT_FALSE(liste->AvecCode());
    EXPECT_TRUE(liste->AvecVide());
    ASSERT_EQ(liste->NbElements(), 3);
    EXPECT_EQ(liste->Element(2).Code, QStringLiteral("Bleu"));
    EXPECT_EQ(liste->Element(2).Libelle, QStringLiteral("Bleu"));
}

TEST_F(FicheZones, LuesALOuvertureEcritesApresLEnregistrement)
{
    CreerZones();
    const qint64 id = NouveauTiers(QStringLiteral("C1"));
    // No form is mounted yet, so the zones come from PourEmplacement; the values must follow their
    // order.
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), id, TxZones::PourEmplacement(QStringLiteral("CLIENT")),
                        {QStringLiteral("Client fidèle"), 12.5, QVariant::fromValue(DateHeure::Depuis(2026, 3, 14)), true,
                         QStringLiteral("Vert")});
    });
    Monter(QString::number(id), id);
    EXPECT_EQ(Champ<TZov_Champ>(0)->Texte(), QStringLiteral("Client fidèle"));
    EXPECT_DOUBLE_EQ(Champ<TZov_Nombre>(1)->Valeur(), 12.5);
    EXPECT_EQ(Champ<TZov_Date>(2)->Valeur(), DateHeure::Depuis(2026, 3, 14));
    EXPECT_TRUE(Champ<TZov_Case>(3)->Coche());
    EXPECT_EQ(Champ<TZov_ListeDeroulante>(4)->Valeur(), QStringLiteral("Vert"));
    EXPECT_FALSE(FFiche->Modifiee()); // filled while loading

    // Typing in a zone marks the form modified.
    FFiche->Sections()->Activer(QStringLiteral("SUPPLEMENT"));
    Champ<TZov_Champ>(0)->Focaliser();
    Taper(Champ<TZov_Champ>(0)->Edit(), QStringLiteral(" !"));
    EXPECT_TRUE(FFiche->Modifiee());

    // Every zone cleared: NULL in the database, the box unticked false.
    Champ<TZov_Champ>(0)->SetTexte(QStringLiteral("   "));
    // Emptied through its text, because an empty number and 0 are different values here.
    Champ<TZov_Nombre>(1)->Edit()->clear();
    Champ<TZov_Date>(2)->SetValeur(DateHeure());
    Champ<TZov_Case>(3)->SetCoche(false);
    Champ<TZov_ListeDeroulante>(4)->SetValeur(QString());
    // No call to MarquerModifiee is needed: the typing above has already marked the form.
    ASSERT_TRUE(FFiche->Enregistrer());
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    for (const char* colonne : {"ZS_REMARQUE", "ZS_REMISE", "ZS_VISITE", "ZS_COULEUR"})
        EXPECT_TRUE(ColonneNulle(id, colonne)) << colonne;
    // A box has only two states, so unticked is stored as false and never mixed up with "no
    // value".
    EXPECT_FALSE(ColonneNulle(id, "ZS_FIDELE"));
    EXPECT_EQ(EnBase(id)[3], QVariant(false));
    // After the save the number still shows as empty, not as 0.
    EXPECT_TRUE(Champ<TZov_Nombre>(1)->EstVide());

    // A stored 0 shows as 0 after an empty value.
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), id, FFiche->Zones(), {QVariant(), 0.0, QVariant(), false, QVariant()});
    });
    // Opening again reads the row just written behind the form.
    FFiche->Ouvrir(QString::number(id));
    EXPECT_FALSE(Champ<TZov_Nombre>(1)->EstVide());
    // The value handed over for saving is a true 0, so the next save would not turn it into NULL.
    EXPECT_EQ(TxVueFiche::ValeurChampZone(Champ<TZov_Nombre>(1)), QVariant(0.0));

    // Values written, then shown as the database holds them.
    Champ<TZov_Champ>(0)->SetTexte(QStringLiteral("  Revu  "));
    // Typed with a decimal comma; it must reach the database as 3.5.
    Champ<TZov_Nombre>(1)->Edit()->setText(QStringLiteral("3,5"));
    Champ<TZov_ListeDeroulante>(4)->SetValeur(QStringLiteral("Bleu"));
    // These values are set by code, not typed, and the opening above started from an unmodified
    // form.
    FFiche->MarquerModifiee();
    ASSERT_TRUE(FFiche->Enregistrer());
    const QVariantList v = EnBase(id);
    EXPECT_EQ(v[0], QVariant(QStringLiteral("Revu")));
    EXPECT_DOUBLE_EQ(v[1].toDouble(), 3.5);
    EXPECT_EQ(v[4], QVariant(QStringLiteral("Bleu")));
    // The spaces typed around "Revu" are gone from the control too, not only from the column.
    EXPECT_EQ(Champ<TZov_Champ>(0)->Texte(), QStringLiteral("Revu"));
    EXPECT_DOUBLE_EQ(Champ<TZov_Nombre>(1)->Valeur(), 3.5);
    EXPECT_FALSE(FFiche->Modifiee());

}

// "Mauve" is not among the choices of COULEUR. The list must still show it and a save must write
// it back, or saving any other change would erase the stored value.
TEST_F(FicheZones, UnChoixRetireResteEnregistre)
{
    CreerZones();
    const qint64 id = NouveauTiers(QStringLiteral("C1"));
    QVector<TxZone> zones = TxZones::PourEmplacement(QStringLiteral("CLIENT"));
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), id, zones, {QVariant(), QVariant(), QVariant(), false, QStringLiteral("Mauve")});
    });
    Monter(QString::number(id), id);
    EXPECT_EQ(Champ<TZov_ListeDeroulante>(4)->Valeur(), QStringLiteral("Mauve"));
    FFiche->MarquerModifiee();
    ASSERT_TRUE(FFiche->Enregistrer());
    EXPECT_EQ(EnBase(id)[4], QVariant(QStringLiteral("Mauve")));
}

TEST_F(FicheZones, UneCopieMontreEtEnregistreLesValeursDeSaSource)
{
    CreerZones();
    const qint64 source = NouveauTiers(QStringLiteral("C1"));
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), source, TxZones::PourEmplacement(QStringLiteral("CLIENT")),
                        {QStringLiteral("Modèle"), 7.0, QVariant(), true, QStringLiteral("Rouge")});
    });
    // Empty key and id 0: the record does not exist yet, and only the source has values to show.
    Monter(QString(), 0, QStringLiteral("TIERS"), source);
    EXPECT_EQ(FFiche->SourceSupplement(), source);
    EXPECT_EQ(Champ<TZov_Champ>(0)->Texte(), QStringLiteral("Modèle"));
    EXPECT_DOUBLE_EQ(Champ<TZov_Nombre>(1)->Valeur(), 7.0);
    EXPECT_TRUE(Champ<TZov_Case>(3)->Coche());

    qint64 copie = 0;
    // Plays the form's own write. It must set IdHistorique before returning, because the zones are
    // written afterwards to the row that id designates; the returned string is the new record's
    // key.
    FFiche->SurEcrire = [&] {
        copie = NouveauTiers(QStringLiteral("C2"));
        FFiche->IdHistorique = copie;
        return QString::number(copie);
    };
    ASSERT_TRUE(FFiche->Enregistrer());
    // Makes sure that a second row was created and the comparison below is not of the source with
    // itself.
    ASSERT_GT(copie, source);
    EXPECT_EQ(EnBase(copie), EnBase(source));
    // Equality alone would also hold for two empty rows; this shows that the values really came
    // across.
    EXPECT_EQ(EnBase(copie)[0], QVariant(QStringLiteral("Modèle")));

    // The next opening forgets the source.
    FFiche->Source = 0;
    FFiche->IdHistorique = 0;
    FFiche->Ouvrir(QString());
    EXPECT_EQ(FFiche->SourceSupplement(), 0);
    EXPECT_TRUE(Champ<TZov_Champ>(0)->Texte().isEmpty());
    EXPECT_FALSE(Champ<TZov_Case>(3)->Coche());
}

TEST_F(FicheZones, SansCibleNiLectureNiEcriture)
{
    CreerZones();
    const qint64 id = NouveauTiers(QStringLiteral("C1"));
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), id, TxZones::PourEmplacement(QStringLiteral("CLIENT")),
                        {QStringLiteral("Gardé"), QVariant(), QVariant(), false, QVariant()});
    });
    // No answer from CibleHistorique: the zones show, nothing is read or written.
    Monter(QString::number(id), id, QString());
    ASSERT_NE(FFiche->PageSupplement(), nullptr);
    EXPECT_TRUE(Champ<TZov_Champ>(0)->Texte().isEmpty());
    Champ<TZov_Champ>(0)->SetTexte(QStringLiteral("Perdu"));
    FFiche->MarquerModifiee();
    // The save succeeds even though the typed "Perdu" goes nowhere.
    ASSERT_TRUE(FFiche->Enregistrer());
    // EnBase names the placement and the id itself, so it can read the row although the form has
    // no target.
    EXPECT_EQ(EnBase(id)[0], QVariant(QStringLiteral("Gardé")));
}

TEST_F(FicheZones, EcritureEnEchecLaFicheResteEnregistree)
{
    CreerZones();
    const qint64 id = NouveauTiers(QStringLiteral("C1"));
    // Mounted before the column is dropped, so the form keeps REMISE in its zones and its later
    // write names a column that is gone.
    Monter(QString::number(id), id);
    // The column goes behind the form's back.
    TxZones::Ddl(QStringLiteral("ALTER TABLE TIERS DROP ZS_REMISE"));
    Champ<TZov_Champ>(0)->SetTexte(QStringLiteral("Texte"));
    FFiche->MarquerModifiee();
    // True because the record itself was saved; the zones' failure is only reported, in a single
    // box.
    EXPECT_TRUE(FFiche->Enregistrer());
    EXPECT_EQ(FMessages.size(), 1);
    EXPECT_FALSE(FFiche->Modifiee());
    // The record was written once, not again after the zones failed.
    EXPECT_EQ(FFiche->Ecritures, 1);
    // Nothing of the failed write stays.
    EXPECT_TRUE(ColonneNulle(id, "ZS_REMARQUE"));
}

TEST_F(FicheZones, EnConsultationLesZonesSontFigees)
{
    CreerZones();
    TxDictionnaireDroits droits;
    // The right to see and nothing more, which is what puts the form in consultation.
    droits.insert(CleDroitNormalisee(QStringLiteral("TIERS.CLIENTS")), TxDroits{dVoir});
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("DOMINIQUE");
    // Replaces the administrator opened by SetUp. User and rights must be in place before Monter,
    // which opens the form.
    Session().Ouvrir(u);
    Session().DefinirDroits(droits);
    const qint64 id = NouveauTiers(QStringLiteral("C1"));
    Monter(QString::number(id), id);
    EXPECT_TRUE(FFiche->Consultation());
    EXPECT_TRUE(Champ<TZov_Champ>(0)->LectureSeule());
    EXPECT_TRUE(Champ<TZov_Nombre>(1)->LectureSeule());
    // The box is disabled, where the text and number fields turn read-only.
    EXPECT_FALSE(Champ<TZov_Case>(3)->isEnabled());
    // Leaves no rights behind in the shared session.
    Session().DefinirDroits({});
}

} // namespace
