#pragma once
// The dossier of a big garage after ten years, for the measures that need
// its size: the sample dossier built ten years ago, then day after day
// customers, vehicles and articles, repair orders invoiced, quotes, counter
// sales, deliveries invoiced, credit notes, their payments and the stock
// entries the sales need, each written by the program's own services (every
// constraint and trigger on), one transaction a day, the statements kept
// prepared for the whole pass. Built once and kept beside the model, keyed
// by the generator's version and its size; brought to the model's level by
// the program's upgrade when the schema moved on since. Its index
// statistics are those of the sample's build: the dossier is the one a
// first opening after a large growth meets, and a measure that wants them
// current recomputes them on its copy.
#include <QString>

#include <functional>

namespace zov::mesure {

// Bumped whenever what the generator writes changes: the kept dossiers of
// another version are built again.
inline constexpr int VersionDossierDixAns = 1;

// What the ten years add to the sample dossier.
struct TxTailleDixAns {
    QString Nom;        // "dixieme" or "complet"
    int Clients = 0;
    int Vehicules = 0;
    int Articles = 0;
    int Cycles = 0;     // 20 sales documents each
};

// The size of the full dossier; a tenth of each count.
TxTailleDixAns TailleComplete();
TxTailleDixAns TailleDixieme();
// ZOV_DOSSIER_DIX_ANS=complet asks for the full size (tools/mesurer.sh
// --complet), anything else the tenth.
TxTailleDixAns TailleDemandee();

// Where the dossier of that size is kept.
QString CheminDossierDixAns(const TxTailleDixAns& taille);
// The kept dossier, built first when missing (its progress said on
// stdout), upgraded when behind the model; empty, said on stderr, when it
// could not be made. Leaves the process connection closed.
QString DossierDixAns(const TxTailleDixAns& taille);

// A working copy of the kept dossier of that size in the folder (built or
// upgraded first); empty, said, when it could not be made.
QString CopieDossierDixAns(const TxTailleDixAns& taille, const QString& dossier);
// The process connection opened on that database, its administrator signed
// in; false when it has none.
bool OuvrirDixAns(const QString& chemin);
// « dossier de dix ans », or « … au dixième », as the figures name it.
const char* NomDixAns(const TxTailleDixAns& taille);

// Writes the ten years into the database at chemin (a copy of the model),
// saying its progress. Raises on the first refused write.
void GenererDixAns(const QString& chemin, const TxTailleDixAns& taille, const std::function<void(const QString&)>& dire);

} // namespace zov::mesure
