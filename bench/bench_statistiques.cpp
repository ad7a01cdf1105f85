// Cost of the statistics over 50,000 documents (100,000 lines) with the
// comparison period: by article and by representative, each against the
// same sums written by hand in one grouped SELECT; on the screen, a change
// of axis until the grid and the chart are set against the calculation of
// the same request alone, and "Excel" of a 10,000-line result against the
// same rows written by hand. Best of a few runs each; the figures are the
// ratios.
#include "core/Connexion.h"
#include "data/lists/Export.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/lists/Fichier.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/DonneesVentes.h"
#include "bench/EcranMesure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Times each feature and its handwritten equivalent with the same helper, Meilleur, and prints the
// quotient. The main function prepares the sales data, compares the calculation with ParMain for
// two axes, then calls Ecran for the view and its export. A measure that comes out empty sets the
// exit code to 1, while a ratio above its printed objective leaves it unchanged.
constexpr int NbPieces = 50000;
constexpr int NbTours = 3;

// Keeps the shortest of NbTours runs, which drops the cost of a cold first run; -1 marks that no
// time has been kept yet. Runs of 0.42, 0.38 and 0.40 s give 0.38. Whatever f stores outside
// itself comes from the last run, not from the best one.
double Meilleur(const std::function<void()>& f)
{
    double meilleur = -1;
    for (int t = 0; t < NbTours; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        f();
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        meilleur = meilleur < 0 ? s : std::min(meilleur, s);
    }
    return meilleur;
}

// The period's and P-1's sums per group key, read to the end.
int ParMain(const QString& cle, const QString& from, const zov::TxDemandeStat& d, zov::DateHeure p1Du)
{
    const QString du = d.Periode.Du.VersDate().toString(Qt::ISODate);
    const QString au = d.Periode.Au.VersDate().toString(Qt::ISODate);
    // This condition is used twice: inside the CASE expressions to split the sums, and in the
    // WHERE clause to admit the rows.
    const QString c = QStringLiteral("P.DATE_PIECE BETWEEN '%1' AND '%2'").arg(du, au);
    // The two listed types count negatively, so a line of 100 on a FACCLI and one of 30 on an
    // AVOCLI add up to 70.
    const QString signe = QStringLiteral("(CASE WHEN P.TYPE_PIECE IN ('AVOCLI', 'AVACLI') THEN -1 ELSE 1 END)");
    // The three-argument form of arg replaces all its markers in one pass, so text inserted for
    // one marker is not searched for another. GROUP BY 1 names the first selected column, which
    // lets the key be a whole expression. BETWEEN includes both ends: a document dated on the
    // first day of the period meets both ranges of the WHERE, but the CASE counts it in the
    // current period only.
    auto q = zov::Connexion().Requete(
        QStringLiteral("SELECT %1, SUM(CASE WHEN %2 THEN %3 * L.MONTANT_HT ELSE 0 END), SUM(CASE WHEN %2 THEN 0 ELSE %3 * L.MONTANT_HT END), "
                       "SUM(CASE WHEN %2 THEN %3 * L.QUANTITE ELSE 0 END), SUM(CASE WHEN %2 THEN %3 * L.QUANTITE * L.PRIX_REVIENT ELSE 0 END) ")
            .arg(cle, c, signe) +
        from +
        QStringLiteral(" WHERE P.TYPE_PIECE IN ('FACCLI', 'ACOCLI', 'AVOCLI', 'AVACLI') AND P.ETAT IN ('VALIDE', 'TRANSFORME') "
                       "AND (%1 OR P.DATE_PIECE BETWEEN '%2' AND '%3') GROUP BY 1")
            .arg(c, p1Du.VersDate().toString(Qt::ISODate), du));
    // Rows are fetched to the last one but their fields are not read; the count lets the caller
    // show the number of groups beside that of the calculation.
    int n = 0;
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
        ++n;
    return n;
}

// The two figures of the screen; false when a measure came out empty.
bool Ecran()
{
    using namespace zov;
    bool ok = true;
    TxVueStatistiques v;
    v.SetCle(QStringLiteral("STATS.ARTICLES"));
    v.SetSurPlace(true);
    v.resize(1300, 800);
    v.show();
    v.Activer();
    // A change of axis, from article to representative, until the grid and the chart are set.
    double ecran = -1;
    for (int t = 0; t < NbTours; ++t) {
        // Going back to the article axis happens before the clock starts, so that each timed
        // choice is a real change of axis.
        v.ListeAxe()->ChoisirCode(QStringLiteral("ARTICLE"));
        QElapsedTimer chrono;
        chrono.start();
        v.ListeAxe()->ChoisirCode(QStringLiteral("REPRESENTANT"));
        // The clock stops when ChoisirCode returns, so only the work done within that call is
        // counted.
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        ecran = ecran < 0 ? s : std::min(ecran, s);
    }
    // Taken after the loop, the request carries the representative axis that was just timed; taken
    // earlier it would describe another calculation.
    const TxDemandeStat d = v.Demande();
    TxResultatStat r;
    const double seul = Meilleur([&] { r = TxStatistiques::Calculer(d); });
    std::printf("  changement d'axe : %.3f s ; calcul seul : %.3f s (%d groupes)\n", ecran, seul, int(r.Lignes.size()));
    // An empty result or a zero time would make the ratio meaningless. The failure is only noted
    // in ok, and the export below is still measured.
    if (r.Lignes.isEmpty() || seul <= 0) {
        std::fprintf(stderr, "Mesure du changement d'axe incomplète.\n");
        ok = false;
    } else {
        std::printf("Changement d'axe à l'écran, grille et graphique posés, rapporté au seul calcul de la même demande : %.2f "
                    "(objectif : 1,5 au plus)\n",
                    ecran / seul);
    }

    // "Excel" of 10,000 lines against the same rows built and written by hand.
    constexpr int NbLignes = 10000;
    // The axis is set back to articles before a result made of article rows is shown.
    v.ListeAxe()->ChoisirCode(QStringLiteral("ARTICLE"));
    TxResultatStat grand;
    // The rows are computed, so every run exports the same content. For i = 9: key "10", code
    // "A00009", quantity 3, Ca built from 109, Marge from 39, CaP1 from 99 and QuantiteP1 4. The
    // totals are added up here because the result does not come from the calculation.
    for (int i = 0; i < NbLignes; ++i) {
        TxLigneStat l;
        l.Cle = QString::number(i + 1);
        l.Code = QStringLiteral("A%1").arg(i, 5, 10, QChar(u'0'));
        l.Libelle = QStringLiteral("Article %1").arg(i);
        l.Quantite = 1 + i % 7;
        l.Ca = Monnaie::DepuisEntier(100 + i % 900);
        l.Marge = Monnaie::DepuisEntier(30 + i % 200);
        l.CaP1 = Monnaie::DepuisEntier(90 + i % 800);
        l.QuantiteP1 = i % 5;
        grand.TotalQuantite += l.Quantite;
        grand.TotalCa = grand.TotalCa + l.Ca;
        grand.TotalCaP1 = grand.TotalCaP1 + l.CaP1;
        grand.Lignes << l;
    }
    grand.SurLignes = true;
    v.AfficherResultat(grand);
    QTemporaryDir dossier;
    const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("ecran.xlsx"));
    // Takes the place of the file dialog: it supplies the path and index 0, and returns true as an
    // accepted choice would. It holds fichier by reference, so it must be removed before this
    // function ends.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& f, int& index) {
        f = fichier;
        index = 0;
        return true;
    };
    // Answers modal dialogs with mrOk, so the timed click does not wait for a user.
    SurMontrerModal = [](QDialog*) { return mrOk; };
    const double excel = Meilleur([&] { v.BoutonExcel()->Cliquer(); });
    const QString main = QDir(dossier.path()).filePath(QStringLiteral("main.xlsx"));
    int n = 0;
    // Building the columns and rows is timed along with the writing, since the click on the button
    // has to do both as well.
    const double parMain = Meilleur([&] {
        QVector<TxColonneExport> colonnes;
        const struct {
            const char* Titre;
            TxTypeColonne Type;
        } defs[] = {{"N°", tcEntier},      {"Code", tcTexte},      {"Article", tcTexte},     {"Quantité", tcDecimal},
                    {"CA HT", tcMontant},  {"Marge", tcMontant},   {"Part", tcDecimal},      {"P-1", tcMontant},
                    {"Évolution", tcDecimal}};
        for (const auto& c : defs)
            colonnes << TxExportListe::ColonneExport(QString::fromUtf8(c.Titre), c.Type, 120);
        QVector<QVariantList> lignes;
        lignes.reserve(NbLignes);
        // Cannot be zero, as each row adds an amount built from at least 100; the share below
        // divides by it.
        const double total = grand.TotalCa.VersDouble();
        for (int i = 0; i < NbLignes; ++i) {
            const TxLigneStat& l = grand.Lignes[i];
            bool connue = false;
            // Evolution reports through connue whether a figure exists, so it must be called
            // before connue is tested. Without a figure the cell stays empty instead of showing 0.
            const double e = l.Evolution(connue);
            // The share is a percentage rounded to one decimal: 250 out of 8000 gives 31.25,
            // rounded to 31, then 3.1. The evolution is rounded likewise, 12.34 becoming 12.3.
            lignes << QVariantList{i + 1, l.Code, l.Libelle, l.Quantite, QVariant::fromValue(l.Ca), QVariant::fromValue(l.Marge),
                                   std::nearbyint(l.Ca.VersDouble() * 1000 / total) / 10, QVariant::fromValue(l.CaP1),
                                   connue ? QVariant(std::nearbyint(e * 10) / 10) : QVariant()};
        }
        n = TxExportListe::EcrireTableau(main, feXlsx, colonnes, lignes, QStringLiteral("Statistique"));
    });
    // Both hooks outlive this function, and the first refers to its local variables, so they are
    // cleared before any return below.
    SurDemanderFichierExport = nullptr;
    SurMontrerModal = nullptr;
    std::printf("  « Excel » de %d lignes : %.3f s ; à la main : %.3f s (%d lignes)\n", NbLignes, excel, parMain, n);
    // The existence of the file proves that the click really exported something; otherwise a click
    // without effect would pass for a very fast export.
    if (n != NbLignes || parMain <= 0 || !QFileInfo::exists(fichier)) {
        std::fprintf(stderr, "Mesure de l'export incomplète.\n");
        return false;
    }
    std::printf("« Excel » d'un résultat de %d lignes rapporté aux mêmes lignes écrites à la main : %.2f (objectif : 1,3 au plus)\n",
                NbLignes, excel / parMain);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    zov::mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    zov::mesure::ConnecterAdministrateur();
    zov::mesure::PreparerVentes(NbPieces);
    zov::TxDemandeStat d;
    d.Periode = zov::TxPeriode::SixMois();
    zov::DateHeure p1Du, p1Au;
    zov::TxStatistiques::PeriodeP1(d.Periode, p1Du, p1Au);
    // Both tables are joined for both axes, so a key may use the alias L or P.
    const QString lignes = QStringLiteral(" FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE");
    int code = 0;
    struct Axe {
        zov::TxAxeStat Axe;
        const char* Nom;
        QString Cle;
    };
    // The representative of the line comes first, and that of the document is used when the line
    // has none.
    const Axe axes[] = {{zov::asArticle, "article", QStringLiteral("L.ID_ARTICLE")},
                        {zov::asRepresentant, "représentant", QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT)")}};
    for (const Axe& a : axes) {
        d.Axe = a.Axe;
        zov::TxResultatStat r;
        const double calcul = Meilleur([&] { r = zov::TxStatistiques::Calculer(d); });
        int n = 0;
        const double main = Meilleur([&] { n = ParMain(a.Cle, lignes, d, p1Du); });
        std::printf("  par %s : %.3f s (%d groupes) ; à la main : %.3f s (%d groupes)\n", a.Nom, calcul, int(r.Lignes.size()), main, n);
        // A failed axis is reported and skipped, while the next one is still measured.
        if (r.Lignes.isEmpty() || main <= 0) {
            std::fprintf(stderr, "Mesure des statistiques par %s incomplète.\n", a.Nom);
            code = 1;
            continue;
        }
        std::printf("Statistiques par %s avec P-1 sur %d lignes rapportées aux mêmes sommes à la main : %.2f (objectif : 3 au plus)\n",
                    a.Nom, 2 * NbPieces, calcul / main);
    }
    if (!Ecran())
        code = 1;
    zov::mesure::FermerConnexion();
    return code;
}
