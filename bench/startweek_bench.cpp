// The program's start up to the first shown week on a large hour table: wall and CPU time
// and resident memory at that moment.
//
// Set-up (once per table size): a temporary program folder with the meta table, a program
// ini that puts the data folder below it, and a personal ini with [Options] Language seeded
// so that no first-start window appears. The data module's first start creates the tables,
// master data for 30 employees, 200 customers, 40 activities and 20 products is added with
// the booking authorisations of each employee (20 customers, all activities and products), and
// URUREN is filled through the table layer with generated working days; then the tags are
// rebuilt. This program is then linked (or copied) into the folder under a name of its own,
// with the meta table and the English language file named after it.
//
// Each run starts that copy as a new process that runs the whole program (the same
// RunProgram as the real one) with the main window offscreen, logged in as the first
// generated employee, whose week of today is the one shown. When the main window's first
// activation is done (tables open, master data read, the week loaded), the window is painted
// once more and the child reports its CPU time (user + system since exec) and resident memory
// (now and peak) over a pipe; the parent takes the wall time from just before the spawn to
// that report. The child then closes itself.
//
// Options: --sizes=N,M (or HB_BENCH_SIZES; default 1000000), --runs=K (default 5);
// HB_BENCH_DIR and HB_BENCH_KEEP=1 as in the other benchmarks; HB_META_DIR where hblite.DBF is
// (default: the build folder).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmmain.h"
#include "app/startup.h"
#include "benchstart.h"
#include "data/dmdbase.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfhandler.h"
#include "benchfolder.h"
#include "hourgen.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "timereg/actielist.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace hbbench;

const char* const kChildFd = "HB_STARTWEEK_FD";  // set in the child: where to report
const char* const kLogin = "MEDEWERKER 1";        // the first generated employee

// The program's name in the folder: one of its own, so that no other Hourbook running on
// the machine is taken for a running instance of it.
std::string& ProgramName() {
  static std::string name;
  return name;
}

// ---- the child: the whole program, reporting at its first shown week ----------------------

// Resident memory now and at its peak, in kB, from the kernel's status of this process.
void ResidentKb(long& now, long& peak) {
  now = peak = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) now = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
  }
}

// Watches the application's events for the main window and connects to its first activation.
class TWatcher : public QObject {
 public:
  explicit TWatcher(int fd) : fd_(fd) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!connected_) {
      if (auto* main = qobject_cast<hb::TfrmMain*>(watched)) {
        connected_ = true;
        connect(main, &hb::TfrmMain::FirstActivationDone, main, [this, main] {
          // The loaded week on screen: one synchronous paint of the whole window.
          main->repaint();
          rusage usage{};
          getrusage(RUSAGE_SELF, &usage);
          const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                             usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
          long rss = 0, peak = 0;
          ResidentKb(rss, peak);
          char line[128];
          const int n = std::snprintf(line, sizeof line, "%.6f %ld %ld\n", cpu, rss, peak);
          if (write(fd_, line, n) != n) std::perror("report");
          close(fd_);
          QTimer::singleShot(0, main, &QWidget::close);
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int fd_;
  bool connected_ = false;
};

void InstallWatcher() {
  const QByteArray fd = qgetenv(kChildFd);
  if (fd.isEmpty()) return;
  qApp->installEventFilter(new TWatcher(fd.toInt()));
}
Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)

// ---- the set-up ------------------------------------------------------------------------------

QString MetaFolder() {
  if (const char* env = std::getenv("HB_META_DIR"); env && *env) return QString::fromLocal8Bit(env);
  const fs::path bin = fs::canonical(fs::path("/proc/self/exe")).parent_path();
  for (const fs::path& dir : {bin.parent_path(), bin})
    if (fs::exists(dir / "hblite.DBF")) return QString::fromStdString(dir.string());
  throw std::runtime_error("hblite.DBF not found: build the target hbmetatable or set HB_META_DIR");
}

void AppendStam(hb::TDbfHandler& h, const char* type, int id, const std::string& name) {
  h.BlankRecord();
  h.WriteTextByName("TYPE", type);
  h.WriteTextByName("ID", IdText(id));
  h.WriteTextByName("OBJECT", name);
  h.WriteTextByName("AFKORTING", name.substr(0, 1) + name.substr(name.rfind(' ') + 1));
  h.WriteTextByName("OVERHEAD", "F");
  h.WriteTextByName("TOEGANG", "B");
  h.AppendRecord();
}

// Builds the program folder for one size; returns the number of records the shown week has.
int BuildFolder(const fs::path& program, const fs::path& windir, int64_t records) {
  fs::create_directories(program / "data");
  fs::create_directories(windir);
  const QString meta = MetaFolder();
  const std::string name = ProgramName();
  for (const char* ext : {".DBF", ".FPT", ".CDX"})
    fs::copy_file(QDir(meta).filePath(QString("hblite") + ext).toStdString(),
                  program / (name + ext));
  {
    std::ofstream ini(program / (name + ".INI"), std::ios::binary);
    ini << "[Paths]\r\nData=data\\\r\n";
  }
  hb::InitPaths(QString::fromStdString((program / name).string()));
  hb::TVrtDbfDataSet vrt;
  auto dm = std::make_unique<hb::TdmDBase>(vrt);
  {
    hb::TScriptedDialogs dlg;
    dlg.Queue(hb::TDialogAnswer::Always);
    dlg.Queue(hb::TDialogAnswer::Yes);
    dm->Start({}, "BENCH");
    if (hb::ApplicationTerminating())
      throw std::runtime_error("the data module did not start: " +
                               dlg.Texts().join(" / ").toStdString());
  }
  const std::string data = (program / "data").string();
  dm->CloseTables();
  {
    hb::TDbfHandler stam;
    stam.Open(data + "/URSTAM.DBF", false, true);
    for (int i = 0; i < kEmployees; ++i)
      AppendStam(stam, "M", kFirstEmployee + i, "MEDEWERKER " + std::to_string(i + 1));
    for (int i = 0; i < kCustomers; ++i)
      AppendStam(stam, "K", kFirstCustomer + i, "Klant " + std::to_string(i + 1));
    for (int i = 0; i < kActivities; ++i)
      AppendStam(stam, "A", kFirstActivity + i, "Activiteit " + std::to_string(i + 1));
    for (int i = 0; i < kProducts; ++i)
      AppendStam(stam, "P", kFirstProduct + i, "Product " + std::to_string(i + 1));
    stam.FlushFile();
  }
  {
    // Every employee may book on 20 customers, all activities and all products.
    hb::TDbfHandler autor;
    autor.Open(data + "/URAUTOR.DBF", false, true);
    auto grant = [&](int employee, const char* type, int value) {
      autor.BlankRecord();
      autor.WriteTextByName("MEDEWERKER", IdText(employee));
      autor.WriteTextByName("TYPE", type);
      autor.WriteTextByName("VALUE", IdText(value));
      autor.AppendRecord();
    };
    for (int e = 0; e < kEmployees; ++e) {
      for (int k = 0; k < 20; ++k) grant(kFirstEmployee + e, "K", kFirstCustomer + (e * 7 + k) % kCustomers);
      for (int a = 0; a < kActivities; ++a) grant(kFirstEmployee + e, "A", kFirstActivity + a);
      for (int p = 0; p < kProducts; ++p) grant(kFirstEmployee + e, "P", kFirstProduct + p);
    }
    autor.FlushFile();
  }
  {
    hb::TDbfHandler uren;
    uren.Open(data + "/URUREN.DBF", false, true);
    THourWriter writer(uren);
    THourGenerator gen;
    for (int64_t n = 1; n <= records; ++n) {
      const THour h = gen.Next();
      writer.Append(h);
    }
    uren.FlushFile();
  }
  if (!dm->Reindex(true)) throw std::runtime_error("reindex failed");
  hb::ReloadAll();

  // The week the main window shows: the login's week of today.
  hb::TStamObj employee(nullptr, hb::stMedewerker);
  employee.ID = kFirstEmployee;
  const QDate today = QDate::currentDate();
  const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
  const double from = hb::kEpoch + QDate(1995, 1, 1).daysTo(sunday);
  hb::TActieList week;
  week.GetActieList(dm->tblUren, employee, from, from + 7);
  const int count = week.Count();
  dm.reset();

  hb::TIniFile(QString::fromStdString((windir / (name + ".ini")).string()))
      .WriteString("Options", "Language", "NL");

  // The program itself: this binary under the program's name, and the English language
  // file beside it, newer than the program as an installation has it.
  const fs::path exe = fs::canonical("/proc/self/exe");
  std::error_code ec;
  fs::create_hard_link(exe, program / name, ec);
  if (ec) fs::copy_file(exe, program / name);
  const fs::path english = fs::path(meta.toStdString()) / "hblite.EN";
  if (!fs::exists(english)) throw std::runtime_error("hblite.EN not found: build hblanguage");
  fs::copy_file(english, program / (name + ".EN"));
  fs::last_write_time(program / (name + ".EN"),
                      fs::last_write_time(program / name) + std::chrono::seconds(1));
  return count;
}

struct TResult {
  double wall = 0, cpu = 0;
  long rss = 0, peak = 0;
};

// One start of the program in the folder, until its first shown week.
TResult RunOnce(const fs::path& program, const fs::path& windir) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    for (const char* drop : {"HOURBOOK_QUIT_AFTER_START=", "HOURBOOK_DIALOG_ANSWERS=",
                             "HOURBOOK_DIALOG_LOG=", "HOURBOOK_WINDIR=", "QT_QPA_PLATFORM=",
                             "LC_ALL=", kChildFd})
      if (entry.rfind(drop, 0) == 0) goto skip;
    env.push_back(entry);
  skip:;
  }
  env.push_back("HOURBOOK_WINDIR=" + windir.string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("LC_ALL=C.UTF-8");
  env.push_back("HOURBOOK_DIALOG_ANSWERS=");
  env.push_back("HOURBOOK_DIALOG_LOG=" + (windir / "dialogs.log").string());
  env.push_back(std::string(kChildFd) + "=" + std::to_string(fds[1]));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = (program / ProgramName()).string(), user = std::string("/USER=") + kLogin;
  char* argv[] = {path.data(), user.data(), nullptr};

  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    throw std::runtime_error("cannot start " + path);
  close(fds[1]);
  char buffer[128] = {};
  size_t got = 0;
  ssize_t n = 0;
  while (got < sizeof buffer - 1 && (n = read(fds[0], buffer + got, sizeof buffer - 1 - got)) > 0)
    got += static_cast<size_t>(n);
  const auto t1 = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  TResult r;
  if (got == 0 || std::sscanf(buffer, "%lf %ld %ld", &r.cpu, &r.rss, &r.peak) != 3) {
    std::ifstream log(windir / "dialogs.log");
    const std::string dialogs{std::istreambuf_iterator<char>(log), {}};
    throw std::runtime_error("the program ended without showing its week; dialogs:\n" + dialogs);
  }
  r.wall = std::chrono::duration<double>(t1 - t0).count();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  // The copy under the program's name is the program.
  if (std::getenv(kChildFd)) return hb::RunProgram(argc, argv);

  std::string sizesText = "1000000";
  if (const char* env = std::getenv("HB_BENCH_SIZES")) sizesText = env;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
      sizesText = argv[i] + 8;
    } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
      runs = std::max(1, std::atoi(argv[i] + 7));
    } else {
      std::fprintf(stderr, "usage: %s [--sizes=N,M] [--runs=K]\n", argv[0]);
      return 2;
    }
  }
  std::vector<int64_t> sizes;
  try {
    sizes = ParseSizes(sizesText);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  const char* base = std::getenv("HB_BENCH_DIR");
  std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) /
                        "hbstartweek-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror(pattern.c_str());
    return 2;
  }
  const fs::path root = pattern;
  ProgramName() = "hbsw" + std::to_string(getpid());

  int code = 0;
  try {
    for (int64_t records : sizes) {
      const fs::path program = root / ("n" + std::to_string(records));
      const fs::path windir = root / ("w" + std::to_string(records));
      int shown = 0;
      {
        // The set-up's own application and Windows folder end before the runs.
        qputenv("HOURBOOK_WINDIR", QByteArray::fromStdString((root / "setup").string()));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        shown = BuildFolder(program, windir, records);
      }
      std::printf("%lld records, %d in the shown week\n", static_cast<long long>(records), shown);
      std::printf("%-6s %10s %10s %10s %10s\n", "run", "wall ms", "cpu ms", "rss MB", "peak MB");
      std::vector<TResult> results;
      for (int run = 0; run < runs; ++run) {
        const TResult r = RunOnce(program, windir);
        results.push_back(r);
        std::printf("%-6d %10.1f %10.1f %10.1f %10.1f\n", run + 1, r.wall * 1e3, r.cpu * 1e3,
                    r.rss / 1024.0, r.peak / 1024.0);
        std::fflush(stdout);
      }
      auto median = [&](auto field) {
        std::vector<double> v;
        for (const TResult& r : results) v.push_back(field(r));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      std::printf("%-6s %10.1f %10.1f %10.1f %10.1f\n", "median",
                  median([](const TResult& r) { return r.wall * 1e3; }),
                  median([](const TResult& r) { return r.cpu * 1e3; }),
                  median([](const TResult& r) { return r.rss / 1024.0; }),
                  median([](const TResult& r) { return r.peak / 1024.0; }));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    code = 1;
  }
  const char* keep = std::getenv("HB_BENCH_KEEP");
  if (!keep || std::string(keep) != "1") fs::remove_all(root);
  return code;
}
