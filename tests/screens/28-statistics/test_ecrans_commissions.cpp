// The commission screens on a copy of the model, through the real widgets:
// the calculation screen and its stored result per user, the scales list
// (deletion, duplication, faded scales) and the scale form's cell rules,
// bounds and line checks.
#include "core/Connexion.h"
#include "core/Periode.h"
#include "core/Session.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/data/Commissions.h"
#include "report/output/Pdf.h"
#include "report/preview/ApercusEcrans.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Impression.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/lists/ApercusListes.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// A value outside its enumeration falls back to one label: grandeur 9 reads as the turnover, line
// type -1 as the general line. A table without that fallback would break the last two label
// checks.
TEST(LibellesCommissions, ValeursEtHorsEnumeration)
{
    EXPECT_EQ(LibelleCalculeSur(csuCommandes), U("Commandes"));
    EXPECT_EQ(LibelleModeCommission(mcoTranche), U("Par tranche"));
    EXPECT_EQ(LibelleGrandeur(gcoRemise), U("Taux de remise accordée"));
    EXPECT_EQ(LibelleTypeLigne(tlbArticle), U("Article"));
    EXPECT_EQ(LibelleGrandeur(TxGrandeurCommission(9)), U("Chiffre d'affaires"));
    EXPECT_EQ(LibelleTypeLigne(TxTypeLigneBareme(-1)), U("Général"));
    // The caption goes into SQL text, so its apostrophe is doubled: L'un becomes 'L''un'. A code
    // with no caption falls to ELSE and shows as stored.
    EXPECT_EQ(xCaseLibelles(QStringLiteral("B.X"), {QStringLiteral("A"), QStringLiteral("B")}, {U("L'un"), U("Deux")}),
              U("CASE B.X WHEN 'A' THEN 'L''un' WHEN 'B' THEN 'Deux' ELSE B.X END"));
    // Two decimals are enough for 5, while 2.125 needs the four-decimal form, or its last digit
    // would be lost. The sign follows a no-break space, which a comparison with an ordinary space
    // would miss.
    EXPECT_EQ(xFormaterTaux(5), FormaterPourcentage(5, 2));
    EXPECT_EQ(xFormaterTaux(2.125), FormaterPourcentage(2.125, 4));
    EXPECT_EQ(xFormaterTaux(2.125).right(2), QStringLiteral("\u00A0%"));
    // The index is the error code and the value is the grid column that gets the cursor, in the
    // column numbers EcrireCellule uses. For example, code 4 leads to column 1, the code cell, and
    // code 10 to column 7.
    const int attendu[] = {2, 2, 2, 2, 1, 1, 2, 3, 4, 5, 7, 2};
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(xColonneErreur(uint8_t(code)), attendu[code]) << code;
}

// Shared base of the screen tests. The application's hooks for dialogs, record forms and screens
// are replaced by recorders, so a test reads what would have opened from FBoites, FFiches and
// FEcrans. The clock, the pixel density and the work area are fixed, which keeps dates and layouts
// the same on each machine.
class EcransCommissions : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    // The three arguments of SurOuvrirFiche in their order: the view's key, the record's key and
    // the key whose rights apply.
    struct Fiche {
        QString Vue, Enreg, Droit;
    };
    QVector<Fiche> FFiches;
    QStringList FEcrans;
    // Gives a dialog's answer when a test sets it. Left empty, each dialog is answered with mrOk.
    std::function<int(QDialog*)> FRepondre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        OuvrirSession(1, true);
        // Stands in for the modal loop, so no dialog waits for a click. The texts of the dialog's
        // labels are joined with '|' into one entry of FBoites, which makes the size of that list
        // the number of dialogs.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FRepondre ? FRepondre(d) : mrOk;
        };
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FFiches.append({v, e, d}); };
        SurOuvrirEcran = [this](const QString& c) { FEcrans << c; };
        // With today set to 10 April 2025, the previous month runs from 1 to 31 March. The
        // invoices of Ventes are dated inside it, so a screen opened with its default period finds
        // them.
        DefinirHorlogePeriode(DateHeure::Depuis(2025, 4, 10));
    }
    void TearDown() override
    {
        // The window goes first, while the session and the hooks its views may still use are in
        // place. The hooks capture this fixture, so they must be emptied before it is destroyed.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurOuvrirEcran = nullptr;
        DefinirHorlogePeriode({});
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
        TestBaseEmbarquee::TearDown();
    }
    // Closes the current session before opening the next one, so a test can change user halfway.
    // The admin flag also decides whether purchase prices are visible, and the margin column of
    // the calculation screen depends on this session.
    static void OuvrirSession(int32_t id, bool admin)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = id;
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        TxOptionsFines o;
        o.VoitPrixAchat = admin;
        o.RemiseMax = -1;
        Session().DefinirOptions(o);
    }
    // Builds the view V in a new window, gives it its key before it is shown, then activates it as
    // the application would. The window replaces the one held in FFenetre, so don't use a view
    // obtained from an earlier call after this one.
    template <class V>
    V* Liste(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1300, 700);
        auto* v = new V;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        // Lets the events posted during the opening run before the test reads the view.
        QCoreApplication::processEvents();
        return v;
    }
    // Opens the scale form on the record given, or on a new scale when enreg is empty. Like Liste,
    // it replaces the window held by the fixture.
    TxVueFicheBaremeCommission* Fiche(const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(940, 720);
        auto* f = new TxVueFicheBaremeCommission;
        f->SetCle(QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // One column read from top to bottom as text, so a test can compare the order of the rows as
    // well as their content.
    static QStringList Colonne(TxSourceListe* s, const char* nom)
    {
        QStringList r;
        for (int i = 0; i < s->NbLignes(); ++i)
            r << s->Valeur(i, QString::fromLatin1(nom));
        return r;
    }
    // A scale "STD": one general line from 0 at 5 %.
    static void Std(const char* code = "STD")
    {
        TxBareme b = TxCommissions::Nouveau();
        b.Code = QString::fromLatin1(code);
        b.Libelle = QStringLiteral("Standard");
        // Apart from the rate, the line keeps its default values, which the printed row describes
        // as "Général, à partir de 0".
        TxLigneBareme l;
        l.Taux = 5;
        b.Lignes << l;
        TxCommissions::Enregistrer(b);
    }
    // R1 following STD with a March invoice of 200.
    int32_t Ventes()
    {
        Std();
        const int32_t r1 = TiersNomme(QStringLiteral("R1"), QStringLiteral("Représentant Un"), QStringLiteral("REPRESENTANT"));
        const int32_t r2 = TiersNomme(QStringLiteral("R2"), QStringLiteral("Représentant Deux"), QStringLiteral("REPRESENTANT"));
        // R2 deliberately gets no scale: the screen must list that representative with a turnover
        // and no commission.
        TxCommissions::DefinirBareme(r1, QStringLiteral("STD"));
        const int32_t c = TiersNomme(QStringLiteral("C1"), QStringLiteral("Client"));
        const int32_t x = Article(QStringLiteral("X"));
        // The figures to expect: 5 % of 200 gives a commission of 10, and a cost of 50 leaves a
        // margin of 150. With R2's 80 the turnover totals 280, and R2's margin is 30.
        const qint64 fa = Piece({.Date = QDate(2025, 3, 15), .Tiers = c, .Net = 200, .Representant = r1});
        Ligne(fa, {.Article = x, .Quantite = 1, .Montant = 200, .Cout = 50});
        // R2 sells without a scale.
        const qint64 fb = Piece({.Date = QDate(2025, 3, 16), .Tiers = c, .Net = 80, .Representant = r2});
        Ligne(fb, {.Article = x, .Quantite = 1, .Montant = 80, .Cout = 50});
        // The id of R1 lets a caller filter on that representative or take the scale away later.
        return r1;
    }
};

TEST_F(EcransCommissions, PremiereOuvertureSurLeMoisPrecedent)
{
    auto* v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    EXPECT_EQ(v->Du()->Valeur(), DateHeure::Depuis(2025, 3, 1));
    EXPECT_EQ(v->Au()->Valeur(), DateHeure::Depuis(2025, 3, 31));
    EXPECT_EQ(v->Info()->Texte(), U("Le résultat reste affiché jusqu'au calcul suivant. Il est propre à chaque utilisateur."));
    EXPECT_EQ(v->Source()->NbLignes(), 0);
    EXPECT_EQ(v->Grille()->MessageVide, U("Aucun calcul : choisissez la période, puis Calculer."));
    // The first key of the toolbar is the calculation, ahead of the commands of an ordinary list.
    EXPECT_EQ(v->ClesBarre().left(40).split(u',').value(0), QStringLiteral("COM_CALCULER")) << v->ClesBarre().toStdString();
    // A missing date is refused in a dialog, unlike a period typed backwards, which puts its error
    // on the field.
    v->Du()->SetValeur({});
    v->Calculer();
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_EQ(FBoites[0].contains(U("Indiquez le début et la fin de la période.")), true) << FBoites[0].toStdString();
}

TEST_F(EcransCommissions, CalculLignesTotauxEtMessageParUtilisateur)
{
    const int32_t r1 = Ventes();
    auto* v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    EXPECT_TRUE(v->Source()->Colonne(QStringLiteral("MARGE")));
    v->Calculer();
    EXPECT_EQ(v->Info()->Texte(), U("Calcul du 01/03/2025 au 31/03/2025 : 2 représentants."));
    // The TOTAL row of a representative comes before its DETAIL rows. R2 follows no scale, so it
    // has a TOTAL alone: three rows for two representatives, and the sentence above counts the
    // representatives.
    EXPECT_EQ(Colonne(v->Source(), "NIVEAU"), (QStringList{U("TOTAL"), U("DETAIL"), U("TOTAL")}));
    EXPECT_EQ(Colonne(v->Source(), "REP_CODE"), (QStringList{U("R1"), U("R1"), U("R2")}));
    for (const char* c : {"COMMISSION", "CA", "MARGE"})
        EXPECT_TRUE(v->Source()->Colonne(QString::fromLatin1(c))->Totalisable) << c;
    // MONTANT is the amount of a DETAIL row, already counted in the COMMISSION of its TOTAL row. A
    // total of its own would show the same 10 twice.
    EXPECT_FALSE(v->Source()->Colonne(QStringLiteral("MONTANT"))->Totalisable);
    // The faint DETAIL, the bold TOTAL, the alert of a representative without scale.
    const auto& regles = v->Disposition()->Regles();
    // The rules are checked by position, so adding one or changing their order must be followed
    // here. The ASSERT also keeps the next lines from reading past the end.
    ASSERT_EQ(regles.size(), 3u);
    EXPECT_EQ(regles[0]->Texte, int32_t(Couleurs().TexteFaible));
    EXPECT_TRUE(regles[1]->Gras);
    EXPECT_EQ(regles[2]->Colonne, U("CODE_BAREME"));
    EXPECT_EQ(regles[2]->Texte, int32_t(Couleurs().Alerte));

    // One representative: the singular.
    FBoites.clear();
    // The list's code is the id of the third party written as text, not the code R1 shown to the
    // user.
    ASSERT_TRUE(v->Representants()->ChoisirCode(QString::number(r1)));
    v->Calculer();
    EXPECT_EQ(v->Info()->Texte(), U("Calcul du 01/03/2025 au 31/03/2025 : 1 représentant."));
    v->OuvrirRepresentant(0);
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, U("TIERS.REPRESENTANTS.FICHE"));
    EXPECT_EQ(FFiches[0].Enreg, QString::number(r1));
    // The filtered result has two rows, so row 9 does not exist: a message answers instead of a
    // form opening.
    v->OuvrirRepresentant(9);
    EXPECT_TRUE(FBoites.join(u'/').contains(U("Choisissez d'abord une ligne.")));

    // Another user, without margins: their own empty result, no "Marge".
    OuvrirSession(2, false);
    // The second user holds all these rights on the screen, so the missing MARGE column comes from
    // the session opened without admin and purchase prices, not from a refused access.
    Session().DefinirDroits({{QStringLiteral("PARAM.COMMISSIONS"), TxDroits({dVoir, dCreer, dModifier, dSupprimer, dExporter, dImprimer})}});
    auto* w = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    EXPECT_FALSE(w->Source()->Colonne(QStringLiteral("MARGE")));
    EXPECT_EQ(w->Source()->NbLignes(), 0);
    // The second user has no stored run, so the period falls back to the previous month.
    EXPECT_EQ(w->Du()->Valeur(), DateHeure::Depuis(2025, 3, 1));
    // Back to the first user: the period and result of the last run.
    OuvrirSession(1, true);
    v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    // A reopened result names the period without the count of representatives, which is shown just
    // after a run.
    EXPECT_EQ(v->Info()->Texte(), U("Calcul du 01/03/2025 au 31/03/2025."));
    // Two rows, not three: the last run of user 1 was filtered on R1, and it replaced the first
    // result. They are the TOTAL and the DETAIL of R1.
    EXPECT_EQ(v->Source()->NbLignes(), 2);
}

// The words of a PDF's first page with their boxes, as pdftotext -bbox
// gives them.
struct TxMotPdf {
    QString Texte;
    // In the units of pdftotext, with vertical positions growing downwards. Haut tells which words
    // share a line, and Droite tells whether a figure ends under its title.
    double Gauche, Haut, Droite;
};

QVector<TxMotPdf> MotsPdf(const QByteArray& pdf)
{
    QVector<TxMotPdf> r;
    QTemporaryDir dossier;
    // The final "-" sends the result to standard output, so only the PDF itself is written, into
    // the temporary folder that disappears on return.
    const test::TxSortieOutil sortie = test::Lancer(
        U("pdftotext"), {U("-bbox"), U("-f"), U("1"), U("-l"), U("1"), U("-enc"), U("UTF-8"), test::Poser(dossier, U("c.pdf"), pdf), U("-")});
    EXPECT_EQ(sortie.Code, 0) << sortie.Erreur.toStdString();
    const QString html = QString::fromUtf8(sortie.Sortie);
    // The groups are xMin, yMin, xMax and the text. yMax is matched without being captured, which
    // is why the text is group 4.
    static const QRegularExpression mot(
        U("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto m = mot.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch t = m.next();
        QString texte = t.captured(4);
        // Entities become characters again, so that a word such as d'affaires compares equal
        // however its apostrophe was written.
        texte.replace(U("&amp;"), U("&")).replace(U("&apos;"), U("'")).replace(U("&#39;"), U("'"));
        r.append({texte, t.captured(1).toDouble(), t.captured(2).toDouble(), t.captured(3).toDouble()});
    }
    return r;
}

// The words on the line of the first word equal to debut, from the left.
QStringList LigneDe(const QVector<TxMotPdf>& mots, const QString& debut, QVector<double>* droites = nullptr)
{
    QStringList r;
    for (const TxMotPdf& m : mots) {
        if (m.Texte != debut)
            continue;
        // Words of one printed line may have slightly different tops, for instance between two
        // fonts, hence the tolerance of 1.5 rather than equality.
        for (const TxMotPdf& n : mots)
            if (std::abs(n.Haut - m.Haut) < 1.5) {
                r << n.Texte;
                // Filled in step with the words, so droites[i] is the right edge of word i. The
                // vector is added to, not emptied: pass a new one for each line.
                if (droites)
                    *droites << n.Droite;
            }
        // The first match alone counts. "Représentant" is the first title of the list and also the
        // first word of the names "Représentant Un" and "Représentant Deux", which come further
        // down. With no match at all the result is empty.
        break;
    }
    return r;
}

// The calculation's template previewed without its screen (the designer,
// the list of templates): on this user's last calculation, the very list
// the screen prints, captions and all; before any, the sentence says so.
TEST_F(EcransCommissions, LApercuDuModeleSansLEcranPrendLeDernierCalcul)
{
    // The test works with its own settings folders. The shipped template is copied from the tree
    // named by ZOV_RACINE into the program's editions folder, at the same relative path.
    test::TxReglagesEssai reglages;
    reglages.Modeles();
    const QString modele = U("PARAM_COMMISSIONS/1 Calcul des commissions.modele");
    test::TxReglagesEssai::Copier(qEnvironmentVariable("ZOV_RACINE") + U("/editions/") + modele,
                                  reglages.Chemin("programme/editions/") + modele);
    // No screen is open at this point, so the preview needs the registry to build the view from
    // its key. The phrase given to InscrireApercuListe is the one found inside the refusal checked
    // below.
    TxRegistreVues::Enregistrer<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    InscrireApercuListe(QStringLiteral("PARAM_COMMISSIONS"), QStringLiteral("PARAM.COMMISSIONS"), U("aucun calcul des commissions"));
    // Starts each time from an empty request, as the designer would with no list at hand. A
    // preview that can be made leaves refus empty; otherwise refus holds the sentence for the
    // user.
    const auto apercu = [](QString& refus) {
        report::TxDemandeEdition vide;
        report::TxContexteEdition c = report::ContexteSansModele(vide);
        refus = report::PreparerApercuModele(c, QStringLiteral("PARAM_COMMISSIONS"));
        return c;
    };
    QString refus;
    apercu(refus);
    EXPECT_EQ(refus, U("Aperçu : aucun calcul des commissions dans ce dossier pour le montrer."));

    Ventes();
    auto* v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    v->Calculer();
    QVector<TxDemandeImpression> demandes;
    // The hook keeps a reference to the local vector, so it must be emptied right after the click,
    // before that vector goes out of scope.
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    v->Bouton(QStringLiteral("IMPRIMER"))->Cliquer();
    SurImprimer = nullptr;
    ASSERT_EQ(demandes.size(), 1) << FBoites.join(u'/').toStdString();
    const report::TxContexteEdition ecran = report::ContexteDemande(DemandeEdition(demandes[0]));
    const report::TxContexteEdition c = apercu(refus);
    EXPECT_EQ(refus, QString());
    // These pointers are borrowed from the two contexts, which must stay alive while they are
    // compared.
    auto* s = dynamic_cast<report::TxSourceEditions*>(c.Source.get());
    auto* e = dynamic_cast<report::TxSourceEditions*>(ecran.Source.get());
    ASSERT_TRUE(s && e);
    EXPECT_EQ(s->RequeteSelection(), e->RequeteSelection());
    // Two empty queries would also be equal, so the comparison above proves something only with
    // this check.
    EXPECT_FALSE(s->RequeteSelection().isEmpty());
    EXPECT_EQ(s->NomEnClair(QStringLiteral("LISTE_COURANTE"), QStringLiteral("REP_CODE")), U("Représentant"));
    report::TxApercusEcrans::Retirer(QStringLiteral("PARAM_COMMISSIONS"));
}

// « Imprimer » of the calculated list, printed by the real engine with the
// shipped template: each representative with its scale line, each total
// ending under its column's title, the screen's name as the print's title,
// and no margin, which the screen shows only to some.
TEST_F(EcransCommissions, LeCalculSImprimeAvecSesLignes)
{
    EXIGER_OUTIL("pdftotext");
    test::TxReglagesEssai reglages;
    reglages.Modeles();
    const QString modele = U("PARAM_COMMISSIONS/1 Calcul des commissions.modele");
    test::TxReglagesEssai::Copier(qEnvironmentVariable("ZOV_RACINE") + U("/editions/") + modele,
                                  reglages.Chemin("programme/editions/") + modele);
    const int32_t r1 = Ventes();
    auto* v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    // Calculates, presses the print button and renders the captured request to PDF bytes. It runs
    // twice, with and without a scale, and returns an empty array on failure, which the caller
    // tests with an ASSERT.
    const auto imprimer = [&] {
        v->Calculer();
        TZov_Bouton* bouton = v->Bouton(QStringLiteral("IMPRIMER"));
        EXPECT_TRUE(bouton && bouton->isVisible());
        QVector<TxDemandeImpression> demandes;
        SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
        if (bouton)
            bouton->Cliquer();
        SurImprimer = nullptr;
        EXPECT_EQ(demandes.size(), 1) << FBoites.join(u'/').toStdString();
        // An ASSERT needs a function returning void, so this lambda leaves by hand before
        // demandes[0] would be read from an empty list.
        if (demandes.size() != 1)
            return QByteArray();
        EXPECT_EQ(demandes[0].TypeEdition, U("PARAM_COMMISSIONS"));
        // The preview's title and the PDF's name: the screen's.
        EXPECT_EQ(demandes[0].Titre, U("Calcul des commissions"));
        const report::TxContexteEdition c = report::ContexteDemande(DemandeEdition(demandes[0]));
        const auto document = report::RendreDocument(c, report::rdApercu);
        EXPECT_TRUE(document);
        return document ? report::PdfEnOctets(document.get(), report::DossierImagesContexte(c)) : QByteArray();
    };
    const QByteArray pdf = imprimer();
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    ASSERT_FALSE(pdf.isEmpty());
    // With ZOV_MODELES_PDF set, the PDF is also kept in that folder for a person to look at. The
    // checks do not depend on it.
    if (const QString dossier = qEnvironmentVariable("ZOV_MODELES_PDF"); !dossier.isEmpty()) {
        QDir().mkpath(dossier);
        QFile f(QDir(dossier).filePath(U("PARAM_COMMISSIONS.pdf")));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
    }
    QString t = test::TexteExtrait(pdf);
    // Numbers and captions may hold no-break spaces, ordinary or narrow. As plain spaces they can
    // be compared with the literals below.
    t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    for (const char* a : {"Calcul des commissions", "Du 01/03/2025 au 31/03/2025", "Page 1 / 1"})
        EXPECT_TRUE(t.contains(U(a))) << a << "\n" << t.toStdString();
    // Margins of 150 and 30: never on paper.
    for (const char* marge : {"150,00", "30,00", "Marge"})
        EXPECT_FALSE(t.contains(U(marge))) << marge << "\n" << t.toStdString();

    // Row by row, each figure ending where its column's title ends (the
    // numbers are aligned right): R1 reaches 5 % of 200 on STD, R2 sells 80
    // without a scale, the totals of the period under Commission and
    // Chiffre d'affaires.
    const QVector<TxMotPdf> mots = MotsPdf(pdf);
    QVector<double> titres;
    ASSERT_EQ(LigneDe(mots, U("Représentant"), &titres),
              (QStringList{U("Représentant"), U("Nom"), U("Barème"), U("Ligne"), U("du"), U("barème"), U("Valeur"),
                           U("atteinte"), U("Base"), U("de"), U("calcul"), U("Taux"), U("%"), U("Fixe"), U("Montant"),
                           U("Commission"), U("Chiffre"), U("d'affaires")}));
    // Positions in the title line just checked: a title of several words ends with its last one,
    // so "Chiffre d'affaires" is measured at word 17, not 16. Adding or renaming a column moves
    // these numbers.
    const double montant = titres[14], commission = titres[15], ca = titres[17];
    struct TxLigne {
        const char* Debut;
        QStringList Mots;
        QVector<double> Droites; // the right edges of the figures, in order
    };
    // Compares the whole line first, then the right edges of its last figures. R1 gives five words
    // and two edges, so the indexes are 5 - 2 + 0 = 3 for 10,00 and 4 for 200,00. The ASSERT on
    // the words keeps those indexes in range.
    const auto verifier = [&](const TxLigne& l) {
        SCOPED_TRACE(l.Debut);
        QVector<double> droites;
        const QStringList ligne = LigneDe(mots, U(l.Debut), &droites);
        ASSERT_EQ(ligne, l.Mots) << t.toStdString();
        for (int i = 0; i < l.Droites.size(); ++i)
            EXPECT_NEAR(droites[ligne.size() - l.Droites.size() + i], l.Droites[i], 1.0) << ligne.join(u' ').toStdString();
    };
    verifier({"R1", {U("R1"), U("Représentant"), U("Un"), U("10,00"), U("200,00")}, {commission, ca}});
    // The figures are the value reached, the base, the rate and the amount: 200 at 5 % gives 10.
    // The fixed part prints nothing, so no word stands for it, and the last figure alone is
    // measured.
    verifier({"STD", {U("STD"), U("Général,"), U("à"), U("partir"), U("de"), U("0"), U("200,00"), U("200,00"), U("5"), U("10,00")},
              {montant}});
    // Without a scale the commission cell stays blank rather than showing zero. Checking the edge
    // of 80,00 proves that it did not slide into the commission column.
    verifier({"R2", {U("R2"), U("Représentant"), U("Deux"), U("80,00")}, {ca}});
    verifier({"Total", {U("Total"), U("10,00"), U("280,00")}, {commission, ca}});

    // Without any scale, the commission total still prints, as zero, under
    // its own column: never a lone turnover beside the total's title.
    TxCommissions::DefinirBareme(r1, {});
    const QByteArray sans = imprimer();
    ASSERT_FALSE(sans.isEmpty());
    const QVector<TxMotPdf> motsSans = MotsPdf(sans);
    QVector<double> droites;
    EXPECT_EQ(LigneDe(motsSans, U("Total"), &droites), (QStringList{U("Total"), U("0,00"), U("280,00")}));
    ASSERT_EQ(droites.size(), 3);
    // The edge is compared with the titles of the first print, so the columns must keep their
    // places whether or not any scale line is present.
    EXPECT_NEAR(droites[1], commission, 1.0);
    EXPECT_NEAR(droites[2], ca, 1.0);
}

TEST_F(EcransCommissions, UnCalculRefuseLaisseLeResultatPrecedent)
{
    Ventes();
    auto* v = Liste<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    v->Calculer();
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    const QString info = v->Info()->Texte();
    // The period is backwards, from 2 April to 1 April. The error belongs to the end date and
    // names the start date as the earliest one accepted.
    v->Du()->SetValeur(DateHeure::Depuis(2025, 4, 2));
    v->Au()->SetValeur(DateHeure::Depuis(2025, 4, 1));
    v->Calculer();
    // Refused under « Au » as typed, before any reading.
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'|').toStdString();
    EXPECT_TRUE(v->Au()->EnErreur());
    EXPECT_TRUE(v->Au()->Message().contains(U("à partir du 02/04/2025, où commence la période"))) << v->Au()->Message().toStdString();
    // The earlier result must survive the refusal whole, rows and sentence alike: clearing it
    // before checking the period would fail here.
    EXPECT_EQ(v->Source()->NbLignes(), 3);
    EXPECT_EQ(v->Info()->Texte(), info);
}

TEST_F(EcransCommissions, SuppressionRefuseeTantQueDesRepresentantsSuivent)
{
    Std();
    Std("VIDE");
    // The line is deleted directly in the table to get a scale with no line, the case the faded
    // display is for.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'VIDE'")); });
    const int32_t r1 = TiersNomme(QStringLiteral("R1"), QStringLiteral("Un"), QStringLiteral("REPRESENTANT"));
    const int32_t r2 = TiersNomme(QStringLiteral("R2"), QStringLiteral("Deux"), QStringLiteral("REPRESENTANT"));
    TxCommissions::DefinirBareme(r1, QStringLiteral("STD"));
    auto* v = Liste<TxVueBaremesCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
    EXPECT_EQ(Colonne(v->Source(), "CODE"), (QStringList{U("STD"), U("VIDE")}));
    EXPECT_EQ(Colonne(v->Source(), "TYPE_CALCUL"), (QStringList{U("Sur la globalité"), U("Sur la globalité")}));
    ASSERT_EQ(v->Disposition()->Regles().size(), 1u);
    // The rule is tested on the count of lines: row 1 is VIDE with 0 and matches, row 0 is STD
    // with 1 and does not.
    EXPECT_TRUE(v->Disposition()->Regles()[0]->Correspond(v->Source()->Valeur(1, QStringLiteral("NB_LIGNES"))));
    EXPECT_FALSE(v->Disposition()->Regles()[0]->Correspond(v->Source()->Valeur(0, QStringLiteral("NB_LIGNES"))));

    EXPECT_FALSE(v->SupprimerCle(QStringLiteral("STD")));
    // A second representative on the same scale brings out the plural of the refusal.
    TxCommissions::DefinirBareme(r2, QStringLiteral("STD"));
    EXPECT_FALSE(v->SupprimerCle(QStringLiteral("STD")));
    ASSERT_EQ(FBoites.size(), 2);
    EXPECT_TRUE(FBoites[0].contains(U("1 représentant suit ce barème : il ne peut pas être supprimé."))) << FBoites[0].toStdString();
    EXPECT_TRUE(FBoites[1].contains(U("2 représentants suivent ce barème : il ne peut pas être supprimé."))) << FBoites[1].toStdString();
    EXPECT_TRUE(TxCommissions::Existe(QStringLiteral("STD")));
    // VIDE has no representative following it, so the same call goes through: the refusal comes
    // from the followers.
    EXPECT_TRUE(v->SupprimerCle(QStringLiteral("VIDE")));
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("VIDE")));
}

TEST_F(EcransCommissions, DupliquerDemandeLeDroitDeCreerEtOuvreLaCopie)
{
    Std();
    auto* v = Liste<TxVueBaremesCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
    // The grid needs a current row for the duplication to know which scale to copy.
    v->Grille()->AllerA(0);
    v->Dupliquer();
    ASSERT_EQ(FFiches.size(), 1);
    EXPECT_EQ(FFiches[0].Vue, U("PARAM.COMMISSIONS.BAREMES.FICHE"));
    // The copy takes the source's code with a suffix and is already stored with its line when the
    // form opens. The list shows it without being reopened.
    EXPECT_EQ(FFiches[0].Enreg, U("STD-2"));
    EXPECT_EQ(FFiches[0].Droit, U("PARAM.COMMISSIONS.BAREMES"));
    EXPECT_EQ(TxCommissions::Lire(QStringLiteral("STD-2")).Lignes.size(), 1);
    EXPECT_EQ(v->Source()->NbLignes(), 2);

    OuvrirSession(2, false);
    // With the right to view alone, duplication must neither open a form nor write anything. STD-2
    // already exists, hence the look for STD-3.
    Session().DefinirDroits({{QStringLiteral("PARAM.COMMISSIONS.BAREMES"), TxDroits({dVoir})}});
    v->Grille()->AllerA(0);
    v->Dupliquer();
    EXPECT_EQ(FFiches.size(), 1);
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("STD-3")));
}

TEST_F(EcransCommissions, CellulesDeLaFicheBareme)
{
    Connexion().DansTransaction([] {
        // The code is stored in mixed case, so that the cases below can show that "pneus" is found
        // and rewritten as "Pneus".
        Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('Pneus', 'Pneumatiques')"));
    });
    const int32_t x = Article(QStringLiteral("X"));
    TxVueFicheBaremeCommission* f = Fiche();
    ASSERT_TRUE(f->NouvelleLigne());
    QString m;
    struct Cas {
        int Colonne;
        const char* Texte;
        bool Accepte;
        const char* Message;
        const char* Lu; // the cell read back
    };
    // The cases run in order on the same line, and each starts from what the previous ones left:
    // the code "PNEUS" is dropped while the line is general, but the same word is looked up once
    // column 0 says FAMILLE. Moving a case changes its result. Columns 0 and 1 are the type and
    // the code, 2 and 3 the bounds, 4 the rate, 6 and 7 the dates.
    const Cas cas[] = {
        {2, "abc", false, "Nombre attendu.", "0,00"},
        {2, "-5", false, "Un nombre négatif n'a pas de sens ici.", "0,00"},
        {2, "10,125", true, "", "10,12"}, // to the nearest, ties to even
        {3, "", true, "", ""},
        {4, "150", true, "Ramené à 100 %", nullptr},
        {4, "2,125", true, "", nullptr},
        {6, "31/02/2025", false, "Date attendue : jj/mm/aaaa.", ""},
        {6, "01/01/2025", true, "", "01/01/2025"},
        {7, "", true, "", ""},
        {1, "PNEUS", true, "", ""}, // a general line keeps no code
        {0, "FAMILLE", true, "", "FAMILLE"},
        {1, "inconnue", false, "Famille inconnue.", ""},
        {1, "pneus", true, "", "Pneus"},
        {0, "ARTICLE", true, "", "ARTICLE"},
        {1, "", true, "", ""},
        {1, "Z", false, "Article inconnu.", ""},
        {1, "x", true, "", "X"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(f->EcrireCellule(0, c.Colonne, QString::fromUtf8(c.Texte), m), c.Accepte) << c.Colonne << c.Texte;
        // An accepted entry may still carry a message: a rate of 150 is kept as 100 and says so.
        // Testing the message alone would not tell a refusal from a correction.
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Colonne << c.Texte;
        // A null Lu means that the cell is not read back, as for the rates; the last one is
        // checked on the scale itself below.
        if (c.Lu)
            EXPECT_EQ(f->LireCellule(0, c.Colonne), QString::fromUtf8(c.Lu)) << c.Colonne << c.Texte;
    }
    // The line holds the id of the article, found from the code "x" typed in lower case.
    EXPECT_EQ(f->Bareme().Lignes[0].IdArticle, x);
    EXPECT_DOUBLE_EQ(f->Bareme().Lignes[0].Taux, 2.125);
    // One line was added, so row 1 does not exist: asking about it answers false instead of
    // reading past the lines.
    EXPECT_TRUE(f->CelluleFigee(1, 1) == false);
    ASSERT_TRUE(f->EcrireCellule(0, 0, QStringLiteral("GENERAL"), m));
    EXPECT_TRUE(f->CelluleFigee(0, 1));
    // Going back to a general line must also drop the article, or the scale would keep a link that
    // its frozen cell no longer shows.
    EXPECT_EQ(f->Bareme().Lignes[0].IdArticle, 0);
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(EcransCommissions, ParTrancheLesBornesSuiventLaBase)
{
    TxVueFicheBaremeCommission* f = Fiche();
    ASSERT_TRUE(f->LsBornes()->ChoisirCode(QStringLiteral("PCT_MARGE")));
    // Choosing a code from the test is followed by an explicit call to the handler, which brings
    // the bounds, the help and the locks in line with the three lists.
    f->ChoixChange();
    EXPECT_TRUE(f->Aide()->Texte().contains(U("Les bornes sont des pourcentages.")));
    ASSERT_TRUE(f->LsBase()->ChoisirCode(QStringLiteral("MARGE")));
    ASSERT_TRUE(f->LsMode()->ChoisirCode(QStringLiteral("TRANCHE")));
    f->ChoixChange();
    // Per bracket, the bounds must be measured on the same figure as the base, so the earlier
    // PCT_MARGE gives way to MARGE and the list is locked.
    EXPECT_EQ(f->LsBornes()->Valeur(), U("MARGE"));
    EXPECT_TRUE(f->LsBornes()->LectureSeule());
    EXPECT_EQ(f->LsBornes()->Message(), U("Par tranche : comme la base"));
    EXPECT_TRUE(f->Aide()->Texte().startsWith(U("Par tranche : chaque ligne atteinte")));
    ASSERT_TRUE(f->LsMode()->ChoisirCode(QStringLiteral("GLOBALITE")));
    f->ChoixChange();
    EXPECT_FALSE(f->LsBornes()->LectureSeule());
    // Leaving the bracket mode unlocks the list but does not bring PCT_MARGE back.
    EXPECT_EQ(f->LsBornes()->Valeur(), U("MARGE"));
}

TEST_F(EcransCommissions, UneLigneEnEchecPorteLeCurseurEtLeCodeSeFige)
{
    Std();
    TxVueFicheBaremeCommission* f = Fiche();
    // Typed in lower case, the code still collides with the existing STD, and the error is put on
    // the code field.
    f->ChCode()->SetTexte(QStringLiteral("std"));
    f->ChLibelle()->SetTexte(QStringLiteral("Copie"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(f->ChCode()->EnErreur());

    f->ChCode()->SetTexte(QStringLiteral("VRP"));
    QString m;
    ASSERT_TRUE(f->NouvelleLigne());
    ASSERT_TRUE(f->NouvelleLigne());
    // Row 1 becomes an article line with no article, while row 0 stays general. The save must stop
    // on row 1 and place the cursor in column 1, where the code is missing.
    ASSERT_TRUE(f->EcrireCellule(1, 0, QStringLiteral("ARTICLE"), m));
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->Tableau()->LigneCourante(), 1);
    EXPECT_EQ(f->Tableau()->ColonneCourante(), 1);
    // The header is not written either: a refused line leaves nothing of the scale in the
    // database, and the form stays modified.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_BAREMES WHERE CODE = 'VRP'"), {}, -1), 0);
    EXPECT_TRUE(f->Modifiee());

    // The removal acts on the current line, so the cursor is first put back on the faulty row.
    f->Tableau()->AllerA(1, 0, true);
    f->RetirerClic();
    ASSERT_TRUE(f->EcrireCellule(0, 4, QStringLiteral("5"), m));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'/').toStdString();
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->ChCode()->Message(), U("Figé : déjà référencé"));
    EXPECT_EQ(TxCommissions::Lire(QStringLiteral("VRP")).Lignes.size(), 1);

    // The 201st line is refused.
    for (int i = f->Bareme().Lignes.size(); i < NbLignesBaremeMax; ++i)
        ASSERT_TRUE(f->NouvelleLigne());
    EXPECT_FALSE(f->NouvelleLigne());
}

} // namespace
