#pragma once
// The dossier of a big garage after ten years, for the measures that need
// its size: the sample dossier built ten years ago, then, each opening day,
// the customers of the workshop one after another, each with one or two
// documents (a repair order and its invoice, a quote, a counter sale, a
// delivery, a credit note; forfaits among their lines, now and then a job of
// hundreds of lines, a counter sale left as a draft), the vehicles of a
// fleet customer, their payments as customers pay (at once,
// later, in two parts, after a reminder, never), the cheques deposited each
// week, the reminders of each month, the supplier orders, receipts and
// invoices that bring the stock back, the stock documents and the yearly
// stock-taking, the vehicles' visits with their mileage, and the accounting
// transfer of each month. Everything is written by the program's own
// services (every constraint and trigger on), one transaction a day, the
// statements kept prepared for the whole pass.
//
// Two shapes: the history never closed, as a migrated or imported one is
// (no payment closure at all), and the same history closed as a garage
// that lives in the program has it (each year due closed, its archive
// written). Built once and kept beside the model, keyed by the generator's
// version, its size and its shape; brought to the model's level by the
// program's upgrade when the schema moved on since. Its index statistics
// are those of the sample's build: the dossier is the one a first opening
// after a large growth meets, and a measure that wants them current
// recomputes them on its copy.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace zov::mesure {

// Bumped whenever what the generator writes changes: the kept dossiers of
// another version are built again.
inline constexpr int VersionDossierDixAns = 5;

// What the ten years add to the sample dossier.
struct TxTailleDixAns {
    QString Nom;        // "dixieme" or "complet"
    int Clients = 0;
    int Vehicules = 0;
    int Articles = 0;
    int VisitesMin = 0; // customers served on an opening day: the volume
    int VisitesMax = 0;
    int Flotte = 0;          // documents of the fleet customer over the ten years
    int VehiculesFlotte = 0; // its vehicles
};

// Whether the payments of the ten years were ever closed. The history
// never closed is an imported one: its customers' accounts are empty, as an
// import leaves them, until the first administrator's login fills them; the
// closed one is a garage's that lives in the program, its accounts filled.
enum class TxFormeDixAns { Close, JamaisClose };

// The size of the full dossier; a tenth of each count; the tenth with
// each count multiplied by facteur (2, 4), the growth the measures of a
// read's exponent compare.
TxTailleDixAns TailleComplete();
TxTailleDixAns TailleDixieme();
TxTailleDixAns TailleDixiemeFois(int facteur);
// ZOV_DOSSIER_DIX_ANS=complet asks for the full size (tools/mesurer.sh
// --complet), x2 or x4 the tenth multiplied, anything else the tenth.
TxTailleDixAns TailleDemandee();

// What the program installs at start-up and the dossier's build writes
// with: the documents' totals, the payments' hooks, the trade-in park.
void InstallerAppuisDixAns();

// Where the dossier of that size and shape is kept.
QString CheminDossierDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme = TxFormeDixAns::Close);
// The kept dossier, built first when missing (its progress said on
// stdout), upgraded when behind the model; empty, said on stderr, when it
// could not be made. Leaves the process connection closed.
QString DossierDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme = TxFormeDixAns::Close);

// A working copy of the kept dossier of that size and shape in the folder
// (built or upgraded first); empty, said, when it could not be made.
QString CopieDossierDixAns(const TxTailleDixAns& taille, const QString& dossier, TxFormeDixAns forme = TxFormeDixAns::Close);
// The closed dossier copied as a data root's dossier under racine (its
// folder DIXANS and its marker), with a program folder of its own there
// whose configuration the program reads (the one beside the measures'
// programs, which comes first, may hold anything); empty, said, when the
// copy could not be made.
QString DossierDixAnsDansRacine(const TxTailleDixAns& taille, const QString& racine);
// Every text the statements prepared while it lives are made of, each
// once, from any thread (fb::SurPreparation): what a run asks of the
// engine, whose plans a measure reads again on another dossier.
class TxInstructionsNotees {
public:
    TxInstructionsNotees();
    ~TxInstructionsNotees();
    TxInstructionsNotees(const TxInstructionsNotees&) = delete;
    TxInstructionsNotees& operator=(const TxInstructionsNotees&) = delete;
    QStringList Textes() const;

private:
    std::function<void(const QString&)> FAvant; // an enclosing one's, which notes them too
    mutable std::mutex FVerrou;
    QSet<QString> FTextes;
};

// The statements the kept dossier's build prepared (its generation, and
// for the closed shape the closing too), kept beside it; empty when it was
// built by an earlier generator.
QStringList InstructionsDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme = TxFormeDixAns::Close);

// The process connection opened on that database, its administrator signed
// in; false when it has none.
bool OuvrirDixAns(const QString& chemin);
// « dossier de dix ans », or « … au dixième », as the figures name it;
// « … jamais clos » for the history never closed.
QString NomDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme = TxFormeDixAns::Close);

// Writes the ten years into the database at chemin (a copy of the model),
// never closing them, the customers' accounts emptied at the end, saying its
// progress. Raises on the first refused write.
void GenererDixAns(const QString& chemin, const TxTailleDixAns& taille, const std::function<void(const QString&)>& dire);

} // namespace zov::mesure
