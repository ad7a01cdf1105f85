// Cost of the statistics over 50,000 documents (100,000 lines) with the
// comparison period: by article and by representative, each against the
// same sums written by hand in one grouped SELECT. Best of a few runs each;
// the figures are the ratios.
#include "core/Connexion.h"
#include "screens/28-statistics/data/Statistiques.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/DonneesVentes.h"
#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int NbPieces = 50000;
constexpr int NbTours = 3;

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
    const QString c = QStringLiteral("P.DATE_PIECE BETWEEN '%1' AND '%2'").arg(du, au);
    const QString signe = QStringLiteral("(CASE WHEN P.TYPE_PIECE IN ('AVOCLI', 'AVACLI') THEN -1 ELSE 1 END)");
    auto q = zov::Connexion().Requete(
        QStringLiteral("SELECT %1, SUM(CASE WHEN %2 THEN %3 * L.MONTANT_HT ELSE 0 END), SUM(CASE WHEN %2 THEN 0 ELSE %3 * L.MONTANT_HT END), "
                       "SUM(CASE WHEN %2 THEN %3 * L.QUANTITE ELSE 0 END), SUM(CASE WHEN %2 THEN %3 * L.QUANTITE * L.PRIX_REVIENT ELSE 0 END) ")
            .arg(cle, c, signe) +
        from +
        QStringLiteral(" WHERE P.TYPE_PIECE IN ('FACCLI', 'ACOCLI', 'AVOCLI', 'AVACLI') AND P.ETAT IN ('VALIDE', 'TRANSFORME') "
                       "AND (%1 OR P.DATE_PIECE BETWEEN '%2' AND '%3') GROUP BY 1")
            .arg(c, p1Du.VersDate().toString(Qt::ISODate), du));
    int n = 0;
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::mesure::PreparerVentes(NbPieces);
    zov::TxDemandeStat d;
    d.Periode = zov::TxPeriode::SixMois();
    zov::DateHeure p1Du, p1Au;
    zov::TxStatistiques::PeriodeP1(d.Periode, p1Du, p1Au);
    const QString lignes = QStringLiteral(" FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE");
    int code = 0;
    struct Axe {
        zov::TxAxeStat Axe;
        const char* Nom;
        QString Cle;
    };
    const Axe axes[] = {{zov::asArticle, "article", QStringLiteral("L.ID_ARTICLE")},
                        {zov::asRepresentant, "représentant", QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT)")}};
    for (const Axe& a : axes) {
        d.Axe = a.Axe;
        zov::TxResultatStat r;
        const double calcul = Meilleur([&] { r = zov::TxStatistiques::Calculer(d); });
        int n = 0;
        const double main = Meilleur([&] { n = ParMain(a.Cle, lignes, d, p1Du); });
        std::printf("  par %s : %.3f s (%d groupes) ; à la main : %.3f s (%d groupes)\n", a.Nom, calcul, int(r.Lignes.size()), main, n);
        if (r.Lignes.isEmpty() || main <= 0) {
            std::fprintf(stderr, "Mesure des statistiques par %s incomplète.\n", a.Nom);
            code = 1;
            continue;
        }
        std::printf("Statistiques par %s avec P-1 sur %d lignes rapportées aux mêmes sommes à la main : %.2f (objectif : 3 au plus)\n",
                    a.Nom, 2 * NbPieces, calcul / main);
    }
    zov::mesure::FermerConnexion();
    return code;
}
