// Cost of taking in a received invoice. First figure: XmlJointAuPdf of a
// 20 MiB PDF of 500 image streams with the Flate invoice XML last, over one
// pass of indexOf("stream") through the same bytes plus the inflation of that
// XML alone; goal 2 or less. Second figure: LignesAPointer over 10,000 open
// lines of one supplier, over the same SELECT run raw (every row fetched,
// every column read); goal 1.5 or less. The sides run in turns; each figure
// is the median of the ratios.
#include "core/Connexion.h"
#include "einvoice/FacturX.h"
#include "screens/24-banking/data/FacturesRecuesPointage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int NbImages = 500;
// Integer division gives 41,943 bytes per image, so the 500 images total 20,971,500 bytes, 20
// short of 20 MiB.
constexpr int TailleImage = 20 * 1024 * 1024 / NbImages;
constexpr int NbBons = 100;
constexpr int NbLignesParBon = 100;
// Mediane takes the middle element and expects one ratio per turn, so an odd count keeps the
// median a measured value.
constexpr int NbTours = 5;

// PreparerPdf fills Pdf, XmlComprime and TailleXml once, before any run. Both PDF sides then only
// read them, so they work on the same bytes.
QByteArray Pdf;
QByteArray XmlComprime;
qsizetype TailleXml = 0;
// Id of the one supplier that PreparerLignes creates. Both line queries filter on it, so it must
// be set before they run.
int32_t Fournisseur = 0;

QByteArray Comprimer(const QByteArray& octets)
{
    // zlib uses taille both ways: it goes in as the buffer's capacity, the worst case from
    // compressBound, and comes back as the bytes written. The final resize drops the unused tail,
    // which would otherwise be counted in the PDF's /Length.
    uLongf taille = compressBound(uLong(octets.size()));
    QByteArray r(qsizetype(taille), '\0');
    compress2(reinterpret_cast<Bytef*>(r.data()), &taille, reinterpret_cast<const Bytef*>(octets.constData()),
              uLong(octets.size()), Z_DEFAULT_COMPRESSION);
    r.resize(qsizetype(taille));
    return r;
}

void PreparerPdf()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                     "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">\n";
    for (int i = 0; i < 2000; ++i)
        xml += "<ram:IncludedSupplyChainTradeLineItem><ram:LineID>" + QByteArray::number(i)
             + "</ram:LineID><ram:Name>Filtre à huile " + QByteArray::number(i * 7) + "</ram:Name>"
               "</ram:IncludedSupplyChainTradeLineItem>\n";
    xml += "</rsm:CrossIndustryInvoice>\n";
    // The uncompressed size serves twice: ParLaLecture checks its result against it, and
    // ParLeParcours sizes its output buffer with it, since a bare zlib stream doesn't carry that
    // size.
    TailleXml = xml.size();
    XmlComprime = Comprimer(xml);

    // The 200 bytes per image leave room for the object's dictionary and keywords, so the 20 MiB
    // buffer needn't be reallocated and copied while it grows.
    Pdf.reserve(qsizetype(NbImages) * (TailleImage + 200) + XmlComprime.size() + 1000);
    Pdf += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    quint32 graine = 12345;
    QByteArray image(TailleImage, '\0');
    for (int n = 1; n <= NbImages; ++n) {
        for (char& c : image) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed yields the same PDF on
            // each launch. The seed carries on from one image to the next, so the images differ.
            // The top byte is kept because the low bits of such a generator repeat after short
            // cycles.
            graine = graine * 1664525u + 1013904223u;
            c = char(graine >> 24);
        }
        Pdf += QByteArray::number(n) + " 0 obj\n<< /Type /XObject /Subtype /Image /Width 160 /Height 128 "
               "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length "
             + QByteArray::number(TailleImage) + " >>\nstream\n" + image + "\nendstream\nendobj\n";
    }
    // Images hold object numbers 1 to 500 and the XML takes 501, after all of them, so a
    // front-to-back search crosses every image first. The trailer's /Size is the highest number
    // plus one, 502.
    Pdf += QByteArray::number(NbImages + 1) + " 0 obj\n<< /Type /EmbeddedFile /Subtype /text#2Fxml /Filter /FlateDecode "
           "/Length " + QByteArray::number(XmlComprime.size()) + " >>\nstream\n" + XmlComprime + "\nendstream\nendobj\n";
    Pdf += "trailer\n<< /Size " + QByteArray::number(NbImages + 2) + " >>\n%%EOF\n";
}

void ParLaLecture(benchmark::State& s)
{
    for (auto _ : s) {
        const QByteArray xml = zov::XmlJointAuPdf(Pdf);
        // Comparing sizes costs next to nothing beside the extraction, and marks the run as an
        // error rather than timing a read that found nothing or only part of the XML.
        if (xml.size() != TailleXml)
            s.SkipWithError("XML joint non trouvé");
    }
}

// The least any reader does: find every stream keyword, inflate the XML.
void ParLeParcours(benchmark::State& s)
{
    for (auto _ : s) {
        qsizetype n = 0;
        // The keyword also matches inside "endstream", so each object gives two hits. Stepping by
        // 6, the length of "stream", resumes just past the match.
        for (qsizetype i = Pdf.indexOf("stream"); i >= 0; i = Pdf.indexOf("stream", i + 6))
            ++n;
        QByteArray xml(TailleXml, '\0');
        uLongf taille = uLongf(TailleXml);
        uncompress(reinterpret_cast<Bytef*>(xml.data()), &taille, reinterpret_cast<const Bytef*>(XmlComprime.constData()),
                   uLong(XmlComprime.size()));
        // Without these two calls the compiler could treat the count and the inflated bytes as
        // unused and drop work that is meant to be timed.
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(xml.data());
    }
}

void PreparerLignes()
{
    // The supplier, its TIERS_FOURNISSEUR row and the documents are written in one transaction, in
    // that order because the later rows carry the id returned by the first insert.
    zov::Connexion().DansTransaction([] {
        auto q = zov::Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', 'FOUR') RETURNING ID_TIERS"));
        q->Executer();
        Fournisseur = q->Champ(0).Entier();
        q.reset();
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {Fournisseur});
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (T INTEGER = ?, NB INTEGER = ?, NL INTEGER = ?) AS "
                           "DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE P BIGINT; BEGIN "
                           "WHILE (I < NB) DO BEGIN "
                           "INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, ID_TIERS, DATE_PIECE, INDICE) "
                           "VALUES (IIF(MOD(:I, 4) = 0, 'CDEFOU', 'BRFOU'), 'VALIDE', 'BR-' || :I, :T, "
                           "DATEADD(:I DAY TO DATE '2026-01-01'), 1 + MOD(:I, 3)) RETURNING ID_PIECE INTO :P; "
                           "J = 0; WHILE (J < NL) DO BEGIN "
                           "INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, UNITE, "
                           "QUANTITE, QUANTITE_TRANSFORMEE, PRIX_UNITAIRE_HT, REMISE, TAUX_TVA) VALUES (:P, :J + 1, "
                           "'ARTICLE', 'REF-' || :J, 'Article de mesure ' || :J, 'U', 10, MOD(:J, 5), 12.3456, "
                           "MOD(:J, 3) * 5, 20); J = J + 1; END I = I + 1; END END"),
            {Fournisseur, NbBons, NbLignesParBon});
    });
}

void ParLesLignes(benchmark::State& s)
{
    for (auto _ : s) {
        const QVector<zov::TxLignePointage> l = zov::TxFacturesRecues::LignesAPointer(Fournisseur);
        if (l.size() != NbBons * NbLignesParBon)
            s.SkipWithError("lignes à pointer incomplètes");
    }
}

// The matching lines' own query, every row fetched and every column read.
void ParLeSelect(benchmark::State& s)
{
    // Columns are read by position below, so the SELECT order and the Champ indexes must change
    // together. The null-aware tests matter: the setup leaves SUIVI, SOLDE and NON_COMPRIS unset,
    // and a plain comparison with null would be unknown and drop the row.
    const QString sql = QStringLiteral(
        "SELECT P.TYPE_PIECE, P.ID_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE, L.ID_LIGNE, L.ID_ARTICLE, L.REFERENCE, "
        "L.LIBELLE, L.UNITE, L.QUANTITE - COALESCE(L.QUANTITE_TRANSFORMEE, 0) AS RESTE, "
        "COALESCE(L.PRIX_UNITAIRE_HT, 0) AS PRIX_UNITAIRE_HT, COALESCE(L.REMISE, 0) AS REMISE, "
        "COALESCE(L.TAUX_TVA, 0) AS TAUX_TVA "
        "FROM PIECES_ACHAT P JOIN PIECES_ACHAT_LIGNES L ON L.ID_PIECE = P.ID_PIECE "
        "WHERE P.ID_TIERS = ? AND P.TYPE_PIECE IN ('BRFOU', 'CDEFOU') AND P.ETAT IS DISTINCT FROM 'BROUILLON' "
        "AND COALESCE(TRIM(P.SUIVI), '') NOT IN ('ANNULE', 'REMPLACE') "
        "AND NOT EXISTS (SELECT 1 FROM ETATS_SUIVI S WHERE S.CODE = TRIM(P.SUIVI) AND S.BLOQUE_TRANSFERT IS TRUE) "
        "AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0 AND L.NON_COMPRIS IS NOT TRUE "
        "AND L.SOLDE IS NOT TRUE AND L.QUANTITE - COALESCE(L.QUANTITE_TRANSFORMEE, 0) > 0.00005 "
        "ORDER BY IIF(P.TYPE_PIECE = 'BRFOU', 0, 1), P.DATE_PIECE, P.ID_PIECE, L.ORDRE");
    for (auto _ : s) {
        // The statement is created and bound inside the timed loop, so its preparation counts on
        // this side too.
        auto q = zov::Connexion().Requete(sql);
        q->Lier(0, Fournisseur);
        int n = 0;
        double somme = 0;
        qsizetype textes = 0;
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            // These five text columns and the nine numeric or date ones in the sum below cover all
            // 14 columns. Adding them up makes each conversion's result used.
            for (int c : {0, 2, 7, 8, 9})
                textes += q->Champ(c).Texte().size();
            somme += double(q->Champ(1).Entier64() + q->Champ(3).Entier() + q->Champ(5).Entier64() + q->Champ(6).Entier())
                   + q->Champ(10).Double() + q->Champ(11).Devise().VersDouble() + q->Champ(12).Double()
                   + q->Champ(13).Double() + double(q->Champ(4).Date().Annee());
            ++n;
        }
        benchmark::DoNotOptimize(somme);
        benchmark::DoNotOptimize(textes);
        if (n != NbBons * NbLignesParBon)
            s.SkipWithError("lignes du SELECT incomplètes");
    }
}

// Registration and Mediane both build names here, so the keys match, for example
// factures_recues/lecture/tour0.
std::string Nom(const char* cote, int tour) { return std::string("factures_recues/") + cote + "/tour" + std::to_string(tour); }

// The median over the turns of one side's time over the other's; -1 when a run is missing.
double Mediane(const zov::mesure::Releve& releve, const char* mesure, const char* base)
{
    std::vector<double> r;
    for (int t = 0; t < NbTours; ++t) {
        const auto a = releve.Temps.find(Nom(mesure, t));
        const auto b = releve.Temps.find(Nom(base, t));
        // Ratios are taken within a turn, so slow drift of the machine weighs on both sides alike.
        // The test on b also prevents a division by zero.
        if (a != releve.Temps.end() && b != releve.Temps.end() && a->second > 0 && b->second > 0)
            r.push_back(a->second / b->second);
    }
    if (r.size() != size_t(NbTours))
        return -1;
    std::sort(r.begin(), r.end());
    // With five ratios this is index 2: 1.4, 1.5, 1.5, 1.6, 1.9 gives 1.5, and the one slow turn
    // has no pull on it.
    return r[r.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    PreparerPdf();
    PreparerLignes();
    for (int t = 0; t < NbTours; ++t) {
        // Even turns run the measured side first and odd turns the baseline, so neither always
        // benefits from caches the other has warmed.
        const bool dAbord = t % 2 == 0;
        const auto pdf = [&](bool lecture) {
            // This only registers; nothing runs before RunSpecifiedBenchmarks, by which time both
            // data sets are ready.
            benchmark::RegisterBenchmark(Nom(lecture ? "lecture" : "parcours", t).c_str(), lecture ? ParLaLecture : ParLeParcours)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        };
        const auto lignes = [&](bool pointage) {
            benchmark::RegisterBenchmark(Nom(pointage ? "lignes" : "select", t).c_str(), pointage ? ParLesLignes : ParLeSelect)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        };
        pdf(dAbord);
        pdf(!dAbord);
        lignes(dAbord);
        lignes(!dAbord);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The names the reporter keeps carry the iteration count.
    zov::mesure::Releve noms;
    // The fixed iteration count adds a suffix: factures_recues/lecture/tour0/iterations:5 becomes
    // factures_recues/lecture/tour0. A name without it stays whole, since find then returns npos.
    for (const auto& [nom, temps] : releve.Temps)
        noms.Temps[nom.substr(0, nom.find("/iterations:"))] = temps;

    int code = 0;
    const double lecture = Mediane(noms, "lecture", "parcours");
    const double lignes = Mediane(noms, "lignes", "select");
    if (lecture > 0)
        std::printf("XML joint d'un PDF de 20 Mio (500 images, le XML à la fin) sur un parcours de ses flux et la "
                    "décompression du XML (médiane de %d tours) : %.2f (objectif : 2 au plus)\n",
                    NbTours, lecture);
    if (lignes > 0)
        std::printf("Lignes à pointer parmi 10 000 lignes ouvertes sur le même SELECT lu brut (médiane de %d tours) : "
                    "%.2f (objectif : 1.5 au plus)\n",
                    NbTours, lignes);
    // Only a missing figure fails the program, for instance when a benchmark filter leaves out one
    // side. A ratio above its goal is printed but still exits with 0.
    if (lecture <= 0 || lignes <= 0) {
        std::fprintf(stderr, "Mesure des factures reçues incomplète.\n");
        code = 1;
    }
    benchmark::Shutdown();
    // The connection is closed explicitly, while the application object and the temporary folder
    // still exist; both are destroyed on return.
    zov::mesure::FermerConnexion();
    return code;
}
