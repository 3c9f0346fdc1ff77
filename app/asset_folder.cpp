/*
 * Tries up to four places in turn for the asset folder and returns the choice with its reason. A
 * folder named by the option or the environment is taken without a look at the disk; the other two
 * must exist as folders.
 */
#include "app/asset_folder.h"

#include <cstdlib>
#include <system_error>

#include "app/executable_folder.h"

namespace app {

namespace {

bool isFolder(const std::filesystem::path& path) {
  std::error_code ignored;
  // With an error code the query answers false on trouble instead of throwing.
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

AssetFolder findAssetFolder(const std::string& fromCommandLine) {
  if (!fromCommandLine.empty()) return {fromCommandLine, "given by --assets"};
  if (const char* overridden = std::getenv("LIFTSIEGE_ASSETS"); overridden && *overridden)
    return {overridden, "given by LIFTSIEGE_ASSETS"};
  const std::filesystem::path beside = executableFolder();
  const std::filesystem::path installed = (beside / LIFTSIEGE_ASSETS_FROM_BIN).lexically_normal();
  // With the executable's folder unknown, a relative path would be looked up from the working
  // directory.
  if (!beside.empty() && isFolder(installed)) return {installed, "beside the executable"};
  const std::filesystem::path buildTree = LIFTSIEGE_BUILD_ASSET_DIR;
  if (isFolder(buildTree)) return {buildTree, "the build tree's copy"};
  // nothing there: name the place an installed game looks in
  return {installed, "no such folder beside the executable, nor " + buildTree.string() + "; --assets DIR names one"};
}

}  // namespace app
