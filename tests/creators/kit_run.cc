#include "kit_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace creators::testing {
namespace fs = std::filesystem;

KitCopy::KitCopy(const std::string& dir_name) {
  dir_ = root_ / dir_name + "/";
  fs::create_directory(dir_);
  for (const char* name : {"DOCPAK", "RAILPAK", "PICPAK", "COMMAND", "BASE.DAT", "DOCTT040.DAT",
                           "RAILT030.DAT", "PICTT030.DAT"}) {
    fs::copy_file(std::string(KIT_DIR) + "/" + name, dir_ + name);
  }
  log_ = root_ / "commands.log";
}

RunResult KitCopy::run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd) {
  std::error_code ec;
  fs::remove(log_, ec);
  const std::string out = log_ + ".out", err = log_ + ".err";
  const std::string path = dir_ + program;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "r", stdin)) {
      _exit(126);
    }
    setenv("COMSPEC", LOGGING_COMSPEC, 1);
    setenv("KIT_TEST_LOG", log_.c_str(), 1);
    setenv("KIT_TEST_COMMAND", (dir_ + "COMMAND").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  Bytes o = read_file(out), e = read_file(err);
  result.out.assign(o.begin(), o.end());
  result.err.assign(e.begin(), e.end());
  return result;
}

std::vector<std::string> KitCopy::lines() const {
  std::ifstream in(log_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Bytes KitCopy::last_input() const { return read_file(log_ + ".input"); }

}  // namespace creators::testing
