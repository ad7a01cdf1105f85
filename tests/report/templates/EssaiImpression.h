#pragma once
// What the run facade's tests share: small templates written as template
// text, the complete invoice fixture and its data in memory, and a fake
// printing hook that is always cleared again.
#include "report/sources/SourceMemoire.h"
#include "report/templates/Destinations.h"
#include "report/templates/Impression.h"
#include "report/templates/Modele.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace zov::test {

// A text as GoogleTest compares and prints it.
inline std::string S(const QString& s) { return s.toStdString(); }

// One block "B" 20 mm high with a text zone, and the script.
inline std::unique_ptr<report::TxModele> ModeleEssai(const QString& script,
                                                     const QString& texte = QStringLiteral("Bloc [page] / [nbpages]"))
{
    return report::LireModeleTexte(QStringLiteral("modele\n  type ESSAI\n  libelle \"Essai\"\nfin\n"
                                                  "bloc B\n  hauteur 20\n  texte 0 0 100 6 \"%1\"\nfin\n"
                                                  "script\n%2\nfin\n")
                                       .arg(texte, script));
}

// n pages of one block each.
inline QString ScriptPages(int n)
{
    return QStringLiteral("Pour Chaque i Entre 1 et %1\n  Imprimer B\n  Si i < %1 Alors EjectePage\nBoucler").arg(n);
}

inline QString FixtureFactureComplete()
{
    return qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/report/fixtures/facture-complete.modele");
}

// The invoice F2024-0042 of Martin Dupont: lignes lines, the first one of
// 1 234,50.
inline void RemplirFacture(report::TxSourceMemoire& source, int lignes, const QString& numero = QStringLiteral("F2024-0042"))
{
    using report::TxValeur;
    source.DeclarerRacine(QStringLiteral("Facture"), {"Numero", "Date", "Client", "CodeBarre"},
                          {TxValeur::DeTexte(numero), TxValeur::DeDate(DateHeure::Depuis(2024, 12, 3)),
                           TxValeur::DeTexte(QStringLiteral("Martin Dupont")),
                           TxValeur::DeTexte(QStringLiteral("400638133393"))});
    auto& t = source.CreerTable(QStringLiteral("LIGNES"), {"Designation", "Quantite", "Prix", "Montant"});
    for (int i = 1; i <= lignes; ++i) {
        const double prix = i == 1 ? 1234.5 : 10 + i;
        const double quantite = i == 1 ? 1 : 2;
        t.Ajouter({TxValeur::DeTexte(QStringLiteral("Pièce %1").arg(i)), TxValeur::DeNombre(quantite),
                   TxValeur::DeNombre(prix), TxValeur::DeNombre(prix * quantite)});
    }
}

// Installs a printing hook for the scope and clears it at the end.
class TxImprimanteEssai {
public:
    TxImprimanteEssai()
    {
        report::xRappelImpression = [this](report::TxDocumentRendu& d, const report::TxDestination& dest,
                                           const QString& dossier) {
            ++Appels;
            Pages = d.NbPages();
            Destination = dest;
            DossierImages = dossier;
        };
    }
    ~TxImprimanteEssai() { report::xRappelImpression = nullptr; }
    TxImprimanteEssai(const TxImprimanteEssai&) = delete;
    TxImprimanteEssai& operator=(const TxImprimanteEssai&) = delete;

    int Appels = 0;
    int Pages = 0;
    report::TxDestination Destination;
    QString DossierImages;
};

} // namespace zov::test
