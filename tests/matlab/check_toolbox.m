function check_toolbox(folder)
% check_toolbox(folder)
% Installs the one toolbox file (.mltbx) in FOLDER as a user does
% (matlab.addons.install), runs the MATLAB suites on the plug-ins it installed,
% and uninstalls it, also when a suite fails. MATLAB only: the CI's toolbox jobs.
files = dir(fullfile(folder, '*.mltbx'));
assert(numel(files) == 1, 'not one .mltbx in %s', folder);
installed = matlab.addons.install(fullfile(folder, files(1).name));
cleanup = onCleanup(@() matlab.addons.uninstall(installed.Identifier));
plugins = plugins_on_path();
fprintf('check_toolbox: %s %s installed in %s\n', installed.Name, installed.Version, plugins);
run_suites(plugins);
end
