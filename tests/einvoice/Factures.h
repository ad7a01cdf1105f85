#pragma once
// Invoices of every kind the tests write, validate and read back, and the
// field-by-field comparison of two models.
#include "einvoice/LectureXml.h"
#include "einvoice/Modele.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::test {

// Named fixtures: goods; services at two rates; allowance and charge; a
// credit note citing its invoice; exempt (E) with its VATEX code; reverse
// charge (AE); intra-community supply (K) with its delivery; export (G).
// Each passes ControlerFacture without error.
QVector<QPair<QString, TxFacture>> FacturesTypes();

// The names of the fields that differ ("Lignes[1].PrixNet"), or nothing.
QStringList Ecarts(const TxFacture& a, const TxFacture& b);

// The checkout root (ZOV_RACINE), and the standards copied under tests/normes.
QString Racine();
QString Normes();

QByteArray LireFichier(const QString& chemin);

// Every element of that local name under the node, in document order.
QList<TxNoeudXml*> Descendants(TxNoeudXml* noeud, QStringView nom);

// Runs a program; its exit code, with standard output and error joined.
int Lancer(const QString& programme, const QStringList& arguments, QString& sortie, int delaiMs = 120000);

// The EN 16931 artefacts copied under tests/normes.
QString En16931();
// The official validators; a missing tool or file fails the calling test.
// xmllint against the schema, every file in one run.
void ValiderSchema(const QString& xsd, const QStringList& fichiers);
// One Saxon run of the business rules over a folder of `attendus` files:
// no report holds a fatal assert, except the witness file when one is named,
// whose only fatal assert is the rule `regleTemoin`.
void ValiderRegles(const QString& xslt, const QString& dossier, int attendus, const QString& temoin = {},
                   const QString& regleTemoin = {});

} // namespace zov::test
