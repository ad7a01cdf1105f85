// Parc VO/VN over 10,000 stock records, offscreen: the screen built,
// activated and its first page painted, against the first page's SELECT
// alone (the list's own query on a bare source, in stock, by entry date:
// its first read and page).
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/vehicles/VO.h"
#include "screens/19-vehicles/ParcVO.h"
#include "ui/foundation/Theme.h"

#include <QPixmap>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbParc = 10000;

// One in five sold, the others in stock; margin scheme for the used ones.
void Creer()
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE MARQUE INTEGER; "
            "  DECLARE V INTEGER; "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  INSERT INTO MARQUES_VEHICULE (NOM) VALUES ('Renault') RETURNING ID_MARQUE INTO MARQUE; "
            "  WHILE (I < 10000) DO "
            "  BEGIN "
            "    INSERT INTO VEHICULES (IMMATRICULATION, ID_MARQUE, KILOMETRAGE, ACTIF) VALUES ("
            "      'P' || LPAD(:I, 7, '0'), :MARQUE, MOD(:I * 7919, 200000), TRUE) RETURNING ID_VEHICULE INTO V; "
            "    INSERT INTO VOVN_VEHICULES (ID_VEHICULE, GENRE, STATUT, DATE_ENTREE, TYPE_TVA, PRIX_ACHAT_TTC, "
            "      PRIX_VENTE_TTC, NUMERO_POLICE) VALUES (:V, IIF(MOD(:I, 7) = 0, 'VN', 'VO'), "
            "      IIF(MOD(:I, 5) = 0, 'VENDU', IIF(MOD(:I, 3) = 0, 'PREPARATION', 'VENTE')), "
            "      DATEADD(-MOD(:I, 900) DAY TO DATE '2026-06-30'), IIF(MOD(:I, 7) = 0, 'TVA', 'MARGE'), "
            "      5000 + MOD(:I * 31, 9000), 7000 + MOD(:I * 17, 11000), LPAD(:I, 6, '0')); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

void EcranPeint(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueParcVO vue;
        vue.SetCle(QStringLiteral("VOVN.PARC"));
        vue.resize(1500, 800);
        vue.Activer();
        QPixmap page = vue.grab();
        benchmark::DoNotOptimize(page.width());
    }
}

void SelectSeul(benchmark::State& etat)
{
    const QString sql = TxParcVO::SqlListe();
    for (auto _ : etat) {
        // The list's own query, filter and sort on a bare source: its first read and page.
        TxSourceListe s(sql, QStringLiteral("ID_VOVN"));
        for (const char* c : {"NUMERO_POLICE", "IMMATRICULATION", "MARQUE", "MODELE", "GENRE", "STATUT"})
            s.AjouterColonne(QString::fromLatin1(c), QString::fromLatin1(c), tcTexte, 120);
        s.AjouterColonne(QStringLiteral("DATE_ENTREE"), QStringLiteral("DATE_ENTREE"), tcDate, 100);
        s.AjouterColonne(QStringLiteral("PRIX_VENTE_TTC"), QStringLiteral("PRIX_VENTE_TTC"), tcMontant, 100);
        s.AjouterColonne(QStringLiteral("EN_STOCK"), QStringLiteral("EN_STOCK"), tcBooleen, 70)->Filtre = QStringLiteral("Oui");
        s.DefinirTri({{QStringLiteral("DATE_ENTREE"), stCroissant}});
        s.Recharger(1000);
        benchmark::DoNotOptimize(s.Valeur(TaillePageListe - 1, 1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::ConnecterAdministrateur();
    mesure::EcrireEtDire(NbParc, "véhicules du parc", [] { Creer(); });
    LectureFondActive = false;

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    tours.Inscrire({{"parc/ecran_peint", EcranPeint}, {"parc/select_seul", SelectSeul}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("parc/ecran_peint"), select = tours.Meilleur("parc/select_seul");
    if (select > 0)
        std::printf("Parc VO/VN ouvert jusqu'à la première page peinte / SELECT de la première page seul : "
                    "rapport %.2f (objectif : 1,5 au plus)\n",
                    ecran / select);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
